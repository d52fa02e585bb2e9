#include "project/ProjectFile.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <memory>
#include <vector>

#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "project/Caricatori.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ImportaVersionePrecedente.h"
#include "project/LoadSaveFile.h"
#include "project/PathHelpers.h"
#include "project/Prove.h"
#include "project/RecentFiles.h"
#include "project/RecordIO.h"

using Platform::BinaryReader;
using Platform::BinaryWriter;
using namespace RecordIO;

namespace {

constexpr int LunghezzaVersione = 5;

void ScriviManovellismo(BinaryWriter& w, const DatiManovellismo& m) {
  w.F32(m.Alesaggio);
  w.F32(m.Corsa);
  w.F32(m.LunghezzaBiella);
  w.I16(m.RegimeStudio);
  w.I16(m.Importato);
  w.F32(m.Cilindrata);
  w.F32(m.MetaBiella);
  w.F32(m.RapportoAlesaggioCorsa);
  w.F32(m.Lambda);
  w.I16(m.Inserito);
}

void LeggiManovellismo(BinaryReader& r, DatiManovellismo& m) {
  r.F32(m.Alesaggio);
  r.F32(m.Corsa);
  r.F32(m.LunghezzaBiella);
  r.I16(m.RegimeStudio);
  r.I16(m.Importato);
  r.F32(m.Cilindrata);
  r.F32(m.MetaBiella);
  r.F32(m.RapportoAlesaggioCorsa);
  r.F32(m.Lambda);
  r.I16(m.Inserito);
}

void ScriviCombustione(BinaryWriter& w, const DatiCombustione& c) {
  w.F32(c.RapportoCompressione);
  w.F32(c.AnticipoAccensione);
  w.F32(c.RapportoAriaBenzina);
  w.F32(c.RendimentoCombustione);
  w.F64(c.PotereCalorifico);
  w.I16(c.Inserito);
}

void LeggiCombustione(BinaryReader& r, DatiCombustione& c) {
  r.F32(c.RapportoCompressione);
  r.F32(c.AnticipoAccensione);
  r.F32(c.RapportoAriaBenzina);
  r.F32(c.RendimentoCombustione);
  r.F64(c.PotereCalorifico);
  r.I16(c.Inserito);
}

void ScriviLamelle(BinaryWriter& w, const DatiLamelle& l) {
  w.Text(l.Materiale);
  w.I16(l.NumeroPetali);
  w.F32(l.LunghezzaLibera);
  w.F32(l.LarghezzaPetalo);
  w.F32(l.Spessore);
  w.I16(l.NumeroLuci);
  w.F32(l.LunghezzaLuce);
  w.F32(l.LarghezzaLuce);
  w.F32(l.RaggioLuce);
  w.F32(l.SemiangoloCuspide);
  w.F32(l.AltezzaStop);
  w.F32(l.RaggioStop);
  w.I16(l.AspirazioneLamellare);
  w.I16(l.PresenzaStop);
  w.I16(l.Inserito);
  w.F32(l.FrequenzaPropria);
}

void LeggiLamelle(BinaryReader& r, DatiLamelle& l) {
  r.Text(l.Materiale);
  r.I16(l.NumeroPetali);
  r.F32(l.LunghezzaLibera);
  r.F32(l.LarghezzaPetalo);
  r.F32(l.Spessore);
  r.I16(l.NumeroLuci);
  r.F32(l.LunghezzaLuce);
  r.F32(l.LarghezzaLuce);
  r.F32(l.RaggioLuce);
  r.F32(l.SemiangoloCuspide);
  r.F32(l.AltezzaStop);
  r.F32(l.RaggioStop);
  r.I16(l.AspirazioneLamellare);
  r.I16(l.PresenzaStop);
  r.I16(l.Inserito);
  r.F32(l.FrequenzaPropria);
}

void ScriviAlimentazione(BinaryWriter& w, const DatiAlimentazione& a) {
  w.F32(a.DiametroVenturi);
  w.F32(a.LunghezzaCondottoAspirazione);
  w.F32(a.AngoloCondottoAspirazione);
  w.F32(a.AngoloCondottoAspirazioneBoost);
  w.F32(a.VolumeCarter);
  w.F32(a.AnticipoValvolaRotante);
  w.F32(a.LunghezzaTravasi);
  ScriviF32(w, a.LarghezzaTravasi, 1);
  ScriviF32(w, a.AngoloTravasi, 1);
  w.F32(a.Riservato);
  w.F32(a.AngoloBoost);
  w.I16(a.NumeroTravasi);
  w.I16(a.Inserito);
  w.F32(a.RapportoCompressioneCarter);
}

void LeggiAlimentazione(BinaryReader& r, DatiAlimentazione& a) {
  r.F32(a.DiametroVenturi);
  r.F32(a.LunghezzaCondottoAspirazione);
  r.F32(a.AngoloCondottoAspirazione);
  r.F32(a.AngoloCondottoAspirazioneBoost);
  r.F32(a.VolumeCarter);
  r.F32(a.AnticipoValvolaRotante);
  r.F32(a.LunghezzaTravasi);
  LeggiF32(r, a.LarghezzaTravasi, 1);
  LeggiF32(r, a.AngoloTravasi, 1);
  r.F32(a.Riservato);
  r.F32(a.AngoloBoost);
  r.I16(a.NumeroTravasi);
  r.I16(a.Inserito);
  r.F32(a.RapportoCompressioneCarter);
}

void ScriviScarico(BinaryWriter& w, const DatiScarico& s) {
  w.I16(s.PartizioniDivergente);
  w.I16(s.PartizioniConvergente);
  w.I16(s.RegimeFaseMinima);
  w.I16(s.RegimeFaseMassima);
  for (float v : {s.AngoloFaseMinima, s.AngoloCondottoScarico, s.LunghezzaCondottoCilindro, s.DiametroInizialeIngresso,
                  s.DiametroInizialeUscita, s.LunghezzaIniziale, s.LunghezzaFinale, s.LunghezzaCentrale})
    w.F32(v);
  ScriviF32(w, s.DiametriDivergente, 1);
  ScriviF32(w, s.DiametriConvergente, 1);
  ScriviF32(w, s.LunghezzeDivergente, 1);
  ScriviF32(w, s.LunghezzeConvergente, 1);
  w.F32(s.LunghezzaTotale);
  w.I16(s.FasaturaVariabile);
  w.I16(s.Inserito);
}

void LeggiScarico(BinaryReader& r, DatiScarico& s) {
  r.I16(s.PartizioniDivergente);
  r.I16(s.PartizioniConvergente);
  r.I16(s.RegimeFaseMinima);
  r.I16(s.RegimeFaseMassima);
  for (float* v : {&s.AngoloFaseMinima, &s.AngoloCondottoScarico, &s.LunghezzaCondottoCilindro,
                   &s.DiametroInizialeIngresso, &s.DiametroInizialeUscita, &s.LunghezzaIniziale, &s.LunghezzaFinale,
                   &s.LunghezzaCentrale})
    r.F32(*v);
  LeggiF32(r, s.DiametriDivergente, 1);
  LeggiF32(r, s.DiametriConvergente, 1);
  LeggiF32(r, s.LunghezzeDivergente, 1);
  LeggiF32(r, s.LunghezzeConvergente, 1);
  r.F32(s.LunghezzaTotale);
  r.I16(s.FasaturaVariabile);
  r.I16(s.Inserito);
}

void ScriviPunti(BinaryWriter& w, const std::array<PuntoLuce, NumeroPuntiContorno>& punti) {
  for (const PuntoLuce& p : punti) {
    w.F32(p.X);
    w.F32(p.Y);
  }
}

void LeggiPunti(BinaryReader& r, std::array<PuntoLuce, NumeroPuntiContorno>& punti) {
  for (PuntoLuce& p : punti) {
    r.F32(p.X);
    r.F32(p.Y);
  }
}

void ScriviLuce(BinaryWriter& w, const DatiLuce& l) {
  w.I16(l.Presente);
  w.F32(l.Riservato);
  w.I32(l.Colore);
  ScriviF32(w, l.Parametri);
  w.F32(l.DistanzaAsse);
  w.I16(l.Forma);
  w.F32(l.PassoApertura);
  w.F32(l.Larghezza);
  w.F32(l.LarghezzaTraversino);
  w.Text(l.Lato);
  w.F32(l.AngoloMassimaApertura);
  ScriviF32(w, l.Misure);
  w.F32(l.PassoPunti);
  ScriviF32(w, l.Riservati1);
  ScriviF32(w, l.Riservati2);
  w.FixedText(l.TestoRiservato, LunghezzaTestoRiservatoLuce);
  w.I16(l.Traversino);
  w.I16(l.ValvolaRotante);
  w.I16(l.Visibile);
  ScriviF32(w, l.ScostamentiX, 1);
  ScriviF32(w, l.ScostamentiY, 1);
  w.I16(l.SpecchioOrizzontale);
  w.I16(l.SpecchioVerticale);
  w.I16(l.UltimoPunto);
  ScriviPunti(w, l.PuntiContorno);
  ScriviPunti(w, l.PuntiEditor);
  for (float v : {l.AltezzaSpazzata, l.AltezzaEffettiva, l.AngoloApertura, l.AreaAlPMI, l.AreaMediaApertura,
                  l.AreaAngolo, l.AreaAngoloSpecifica, l.AreaTempo, l.AreaTempoSpecifica, l.AreaScaricoTravasi})
    w.F32(v);
}

void LeggiLuce(BinaryReader& r, DatiLuce& l) {
  r.I16(l.Presente);
  r.F32(l.Riservato);
  r.I32(l.Colore);
  LeggiF32(r, l.Parametri);
  r.F32(l.DistanzaAsse);
  r.I16(l.Forma);
  r.F32(l.PassoApertura);
  r.F32(l.Larghezza);
  r.F32(l.LarghezzaTraversino);
  r.Text(l.Lato);
  r.F32(l.AngoloMassimaApertura);
  LeggiF32(r, l.Misure);
  r.F32(l.PassoPunti);
  LeggiF32(r, l.Riservati1);
  LeggiF32(r, l.Riservati2);
  r.FixedText(l.TestoRiservato, LunghezzaTestoRiservatoLuce);
  r.I16(l.Traversino);
  r.I16(l.ValvolaRotante);
  r.I16(l.Visibile);
  LeggiF32(r, l.ScostamentiX, 1);
  LeggiF32(r, l.ScostamentiY, 1);
  r.I16(l.SpecchioOrizzontale);
  r.I16(l.SpecchioVerticale);
  r.I16(l.UltimoPunto);
  LeggiPunti(r, l.PuntiContorno);
  LeggiPunti(r, l.PuntiEditor);
  for (float* v : {&l.AltezzaSpazzata, &l.AltezzaEffettiva, &l.AngoloApertura, &l.AreaAlPMI, &l.AreaMediaApertura,
                   &l.AreaAngolo, &l.AreaAngoloSpecifica, &l.AreaTempo, &l.AreaTempoSpecifica,
                   &l.AreaScaricoTravasi})
    r.F32(*v);
}

void ScriviSimulazione(BinaryWriter& w, const DatiSimulazione& s) {
  for (float v : {s.RegimeIniziale, s.RegimeFinale, s.PassoRegime, s.TemperaturaAmbiente, s.PressioneAmbiente,
                  s.UmiditaRelativa, s.RegimeTaratura, s.TemperaturaScaricoTaratura, s.PotenzaBanco, s.CoppiaBanco,
                  s.PotenzaSimulata, s.CoppiaSimulata})
    w.F32(v);
  w.I16(s.TaraturaSuPotenza);
  w.I16(s.ConfrontoBanco);
  w.I16(s.Inserito);
  w.I16(s.RisultatiValidi);
}

void LeggiSimulazione(BinaryReader& r, DatiSimulazione& s) {
  for (float* v : {&s.RegimeIniziale, &s.RegimeFinale, &s.PassoRegime, &s.TemperaturaAmbiente, &s.PressioneAmbiente,
                   &s.UmiditaRelativa, &s.RegimeTaratura, &s.TemperaturaScaricoTaratura, &s.PotenzaBanco,
                   &s.CoppiaBanco, &s.PotenzaSimulata, &s.CoppiaSimulata})
    r.F32(*v);
  r.I16(s.TaraturaSuPotenza);
  r.I16(s.ConfrontoBanco);
  r.I16(s.Inserito);
  r.I16(s.RisultatiValidi);
}

bool SlotValido(int prova) { return prova >= 1 && prova <= Generale::MassimoProve; }

// " 7" for 7: the sign position of a positive number is a blank.
std::string NumeroConSegno(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

void SegnalaFile(const std::string& percorso) {
  Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 24), Platform::vbCritical, percorso);
}

void RicordaCartella(const std::string& cartella) {
  Platform::SaveSetting(App::ProductName, "System", "LastDirectory", cartella + "/");
}

} // namespace

namespace LoadSaveFile {

std::string VersioneFile() {
  std::string v = NumeroConSegno(App::Major) + "." + NumeroConSegno(App::Minor) + "." + NumeroConSegno(App::Revision);
  return v.substr(0, LunghezzaVersione);
}

int PuntiPrestazioni(const DatiSimulazione& s) {
  if (s.RisultatiValidi != -1 || s.PassoRegime == 0.0f) return -1;
  float q = (s.RegimeFinale - s.RegimeIniziale) / s.PassoRegime;
  if (q == 0.0f || !std::isfinite(q)) return -1;
  int32_t n = Platform::NInt(q);
  return n < 0 ? -1 : n;
}

void ScriviDatiProva(BinaryWriter& w, const DatiProva& p) {
  w.FixedText(p.Versione, LunghezzaVersione);
  w.Text(p.NomeProdotto);
  w.Text(p.NomeFile);
  w.Text(p.NomeProva);
  w.Text(p.Note);
  w.I16(p.GradiCiclo);
  ScriviManovellismo(w, p.Manovellismo);
  ScriviCombustione(w, p.Combustione);
  ScriviLamelle(w, p.Lamelle);
  ScriviAlimentazione(w, p.Alimentazione);
  ScriviScarico(w, p.Scarico);
  for (const DatiLuce& l : p.Luci) ScriviLuce(w, l);
  w.I16(p.LuciInserite);
  w.I16(p.ConfigurazioneInserita);
  w.I16(p.DistanzeInserite);
  w.I16(p.DistribuzioneInserita);
  ScriviSimulazione(w, p.Simulazione);
}

bool LeggiIntestazioneProva(BinaryReader& r, DatiProva& p) {
  r.FixedText(p.Versione, LunghezzaVersione);
  r.Text(p.NomeProdotto);
  return r.Ok();
}

bool LeggiDatiProva(BinaryReader& r, DatiProva& p) {
  LeggiIntestazioneProva(r, p);
  r.Text(p.NomeFile);
  r.Text(p.NomeProva);
  r.Text(p.Note);
  r.I16(p.GradiCiclo);
  LeggiManovellismo(r, p.Manovellismo);
  LeggiCombustione(r, p.Combustione);
  LeggiLamelle(r, p.Lamelle);
  LeggiAlimentazione(r, p.Alimentazione);
  LeggiScarico(r, p.Scarico);
  for (DatiLuce& l : p.Luci) LeggiLuce(r, l);
  r.I16(p.LuciInserite);
  r.I16(p.ConfigurazioneInserita);
  r.I16(p.DistanzeInserite);
  r.I16(p.DistribuzioneInserita);
  LeggiSimulazione(r, p.Simulazione);
  return r.Ok();
}

bool FirmaValida(const DatiProva& p) { return Platform::Trim(p.NomeProdotto) == App::ProductName; }

void ScriviFileProva(BinaryWriter& w, int prova) {
  const DatiProva& p = Generale::Prove[static_cast<size_t>(prova)];
  ScriviDatiProva(w, p);
  int n = PuntiPrestazioni(p.Simulazione);
  for (int i = 0; i <= n; ++i) {
    size_t k = Generale::IndiceProva(i, prova);
    w.F32(Generale::RegimePrestazioni[k]);
    w.F32(Generale::PotenzaPrestazioni[k]);
    w.F32(Generale::CoppiaPrestazioni[k]);
  }
  ScriviF32(w, LUCI::DistanzeLuci);
}

QByteArray ContenutoFileProva(int prova) {
  BinaryWriter w;
  ScriviFileProva(w, prova);
  return w.Data();
}

bool CreaCartella(std::string& percorso) {
  size_t p = percorso.rfind('/');
  if (p == std::string::npos || p == 0) return false;
  return QDir().mkdir(Platform::FromLatin1(percorso.substr(0, p)));
}

bool SalvaProva(std::string& cartella, std::string& nome, int16_t& prova) {
  if (!SlotValido(prova)) return false;
  std::string percorso = LUCI::UnisciPercorso(cartella, nome);
  DatiProva& p = Generale::Prove[static_cast<size_t>(prova)];
  p.NomeProdotto = App::ProductName;
  p.Versione = VersioneFile();

  // The curves hold points 0..1440: a longer range cannot be stored whole, and a
  // failed write must not count as saved.
  bool scritto = PuntiPrestazioni(p.Simulazione) <= Generale::UltimaRiga;
  if (scritto) {
    if (!QFileInfo(Platform::FromLatin1(cartella)).isDir()) CreaCartella(percorso);
    BinaryWriter w;
    ScriviFileProva(w, prova);
    scritto = w.SaveTo(Platform::FromLatin1(percorso));
  }
  if (!scritto) {
    SegnalaFile(percorso);
    return false;
  }

  Generale::FileCaricato = -1;
  Generale::ProvaSalvata[static_cast<size_t>(prova)] = -1;
  CartellaCorrente = cartella;
  NomeFileCorrente = nome;
  PercorsoProva[static_cast<size_t>(prova)] = percorso;
  RicordaCartella(cartella);
  AggiungiRecente(percorso);
  return true;
}

} // namespace LoadSaveFile

namespace LUCI {

void RicaricaProve() {
  const int16_t ultima = Generale::ProvaCorrente;
  for (int16_t d = 1; d <= ultima && d <= Generale::MassimoProve; ++d) {
    const DatiProva& p = Generale::Prove[static_cast<size_t>(d)];
    auto ricarica = [d](GruppoRicarica g) {
      LoadSaveFile::RicaricaGruppo(g, d);
      if (Generale::AvvisoAbilitaMenu) Generale::AvvisoAbilitaMenu();
    };
    if (p.Manovellismo.Inserito == -1) ricarica(GruppoRicarica::Manovellismo);
    if (p.LuciInserite == -1) ricarica(GruppoRicarica::Luci);
    ricarica(GruppoRicarica::Lamelle);
    if (p.Alimentazione.Inserito == -1) ricarica(GruppoRicarica::Alimentazione);
    if (p.Combustione.Inserito == -1) ricarica(GruppoRicarica::Combustione);
    if (p.Scarico.Inserito == -1) ricarica(GruppoRicarica::Scarico);
    if (p.Simulazione.Inserito == -1) ricarica(GruppoRicarica::Simulazione);
    Generale::FileCaricato = -1;
    Generale::ProvaSalvata[static_cast<size_t>(d)] = -1;
  }
}

void ApriProva(std::string& cartella, std::string& nome) {
  std::string percorso = UnisciPercorso(cartella, nome);
  auto rifiuta = [&percorso] {
    SegnalaFile(percorso);
    LoadSaveFile::RimuoviRecente(percorso);
  };
  const int16_t slot = Generale::ProvaCorrente;
  QByteArray dati;
  if (!SlotValido(slot) || EsisteFile(cartella, nome, "") == 0 ||
      !BinaryReader::LoadFile(Platform::FromLatin1(percorso), dati)) {
    rifiuta();
    return;
  }

  auto letta = std::make_unique<DatiProva>();
  {
    BinaryReader intestazione(dati);
    if (!LoadSaveFile::LeggiIntestazioneProva(intestazione, *letta) || !LoadSaveFile::FirmaValida(*letta)) {
      if (Platform::UCase(Platform::Right(nome, 4)) == ".ZRP")
        ImportaVersionePrecedente(cartella, nome);
      else
        rifiuta();
      return;
    }
  }

  // Everything is read and checked before anything loaded changes.
  BinaryReader r(dati);
  LoadSaveFile::LeggiDatiProva(r, *letta);
  DatiSimulazione& sim = letta->Simulazione;
  if (sim.PassoRegime == 0.0f) sim.RisultatiValidi = 0;
  int n = LoadSaveFile::PuntiPrestazioni(sim);
  if (!r.Ok() || n > Generale::UltimaRiga) {
    rifiuta();
    return;
  }
  std::vector<float> curve(static_cast<size_t>(n + 1) * 3);
  for (float& v : curve) r.F32(v);
  std::array<float, 7> distanze{};
  LeggiF32(r, distanze);
  if (!r.Ok()) {
    rifiuta();
    return;
  }

  CommonDialog::ProvaAnteprima = *letta;
  Generale::Prove[static_cast<size_t>(slot)] = *letta;
  for (int i = 0; i <= n; ++i) {
    size_t k = Generale::IndiceProva(i, slot);
    Generale::RegimePrestazioni[k] = curve[static_cast<size_t>(i) * 3];
    Generale::PotenzaPrestazioni[k] = curve[static_cast<size_t>(i) * 3 + 1];
    Generale::CoppiaPrestazioni[k] = curve[static_cast<size_t>(i) * 3 + 2];
  }
  DistanzeLuci = distanze;

  RicaricaProve();

  LoadSaveFile::CartellaCorrente = cartella;
  RicordaCartella(cartella);
  LoadSaveFile::NomeFileCorrente = nome;
  LoadSaveFile::PercorsoProva[static_cast<size_t>(slot)] = percorso;
  LoadSaveFile::AggiungiRecente(percorso);
}

} // namespace LUCI
