#include "project/ProjectFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "ports/AreeSagoma.h"
#include "project/AbilitaMenu.h"
#include "project/Caricatori.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ImportaVersionePrecedente.h"
#include "project/LoadSaveFile.h"
#include "project/PathHelpers.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "project/RecentFiles.h"
#include "project/RecordIO.h"
#include "project/ValoriRifiutati.h"
#include "project/VersionePrecedente.h"

using Platform::BinaryReader;
using Platform::BinaryWriter;
using namespace RecordIO;

namespace {

constexpr int LunghezzaVersione = 5;

template <class IO, class M> void Manovellismo(IO& io, M& m) {
  Valori(io, m.Alesaggio, m.Corsa, m.LunghezzaBiella, m.RegimeStudio, m.Importato, m.Cilindrata, m.MetaBiella,
         m.RapportoAlesaggioCorsa, m.Lambda, m.Inserito);
}

template <class IO, class C> void Combustione(IO& io, C& c) {
  Valori(io, c.RapportoCompressione, c.AnticipoAccensione, c.RapportoAriaBenzina, c.RendimentoCombustione,
         c.PotereCalorifico, c.Inserito);
}

template <class IO, class L> void Lamelle(IO& io, L& l) {
  io.Text(l.Materiale);
  Valori(io, l.NumeroPetali, l.LunghezzaLibera, l.LarghezzaPetalo, l.Spessore, l.NumeroLuci, l.LunghezzaLuce,
         l.LarghezzaLuce, l.RaggioLuce, l.SemiangoloCuspide, l.AltezzaStop, l.RaggioStop, l.AspirazioneLamellare,
         l.PresenzaStop, l.Inserito, l.FrequenzaPropria);
}

template <class IO, class A> void Alimentazione(IO& io, A& a) {
  Valori(io, a.DiametroVenturi, a.LunghezzaCondottoAspirazione, a.AngoloCondottoAspirazione,
         a.AngoloCondottoAspirazioneBoost, a.VolumeCarter, a.AnticipoValvolaRotante, a.LunghezzaTravasi);
  Elementi(io, a.LarghezzaTravasi, 1);
  Elementi(io, a.AngoloTravasi, 1);
  Valori(io, a.Riservato, a.AngoloBoost, a.NumeroTravasi, a.Inserito, a.RapportoCompressioneCarter);
}

template <class IO, class S> void Scarico(IO& io, S& s) {
  Valori(io, s.PartizioniDivergente, s.PartizioniConvergente, s.RegimeFaseMinima, s.RegimeFaseMassima,
         s.AngoloFaseMinima, s.AngoloCondottoScarico, s.LunghezzaCondottoCilindro, s.DiametroInizialeIngresso,
         s.DiametroInizialeUscita, s.LunghezzaIniziale, s.LunghezzaFinale, s.LunghezzaCentrale);
  Elementi(io, s.DiametriDivergente, 1);
  Elementi(io, s.DiametriConvergente, 1);
  Elementi(io, s.LunghezzeDivergente, 1);
  Elementi(io, s.LunghezzeConvergente, 1);
  Valori(io, s.LunghezzaTotale, s.FasaturaVariabile, s.Inserito);
}

template <class IO, class P> void Punti(IO& io, P& punti) {
  for (auto& p : punti) Valori(io, p.X, p.Y);
}

template <class IO, class L> void Luce(IO& io, L& l) {
  Valori(io, l.Presente, l.Riservato, l.Colore);
  Elementi(io, l.Parametri);
  Valori(io, l.DistanzaAsse, l.Forma, l.PassoApertura, l.Larghezza, l.LarghezzaTraversino);
  io.Text(l.Lato);
  Valore(io, l.AngoloMassimaApertura);
  Elementi(io, l.Misure);
  Valore(io, l.PassoPunti);
  Elementi(io, l.Riservati1);
  Elementi(io, l.Riservati2);
  io.FixedText(l.TestoRiservato, LunghezzaTestoRiservatoLuce);
  Valori(io, l.Traversino, l.ValvolaRotante, l.Visibile);
  Elementi(io, l.ScostamentiX, 1);
  Elementi(io, l.ScostamentiY, 1);
  Valori(io, l.SpecchioOrizzontale, l.SpecchioVerticale, l.UltimoPunto);
  Punti(io, l.PuntiContorno);
  Punti(io, l.PuntiEditor);
  Valori(io, l.AltezzaSpazzata, l.AltezzaEffettiva, l.AngoloApertura, l.AreaAlPMI, l.AreaMediaApertura, l.AreaAngolo,
         l.AreaAngoloSpecifica, l.AreaTempo, l.AreaTempoSpecifica, l.AreaScaricoTravasi);
}

template <class IO, class S> void Simulazione(IO& io, S& s) {
  Valori(io, s.RegimeIniziale, s.RegimeFinale, s.PassoRegime, s.TemperaturaAmbiente, s.PressioneAmbiente,
         s.UmiditaRelativa, s.RegimeTaratura, s.TemperaturaScaricoTaratura, s.PotenzaBanco, s.CoppiaBanco,
         s.PotenzaSimulata, s.CoppiaSimulata, s.TaraturaSuPotenza, s.ConfrontoBanco, s.Inserito, s.RisultatiValidi);
}

template <class IO, class P> void Intestazione(IO& io, P& p) {
  io.FixedText(p.Versione, LunghezzaVersione);
  io.Text(p.NomeProdotto);
}

template <class IO, class P> void Prova(IO& io, P& p) {
  Intestazione(io, p);
  io.Text(p.NomeFile);
  io.Text(p.NomeProva);
  io.Text(p.Note);
  Valore(io, p.GradiCiclo);
  Manovellismo(io, p.Manovellismo);
  Combustione(io, p.Combustione);
  Lamelle(io, p.Lamelle);
  Alimentazione(io, p.Alimentazione);
  Scarico(io, p.Scarico);
  for (auto& l : p.Luci) Luce(io, l);
  Valori(io, p.LuciInserite, p.ConfigurazioneInserita, p.DistanzeInserite, p.DistribuzioneInserita);
  Simulazione(io, p.Simulazione);
}

// Walks a record with the same member lists as the file and notes any floating value
// that is not a finite number.
struct ControlloFiniti {
  bool ok = true;
  void I16(int16_t) {}
  void I32(int32_t) {}
  void F32(float v) { ok = ok && std::isfinite(v); }
  void F64(double v) { ok = ok && std::isfinite(v); }
  void Text(const std::string&) {}
  void FixedText(const std::string&, size_t) {}
};

// The same walk, putting a value in place of each floating member that is no finite number:
// one for a value that is no number, one for each infinity.
struct SostituzioneNonFiniti {
  float nan, piu, meno;
  template <class T> void Sostituisci(T& v) const {
    if (std::isnan(v)) v = nan;
    else if (std::isinf(v)) v = v > 0 ? piu : meno;
  }
  void I16(int16_t&) {}
  void I32(int32_t&) {}
  void F32(float& v) { Sostituisci(v); }
  void F64(double& v) { Sostituisci(v); }
  void Text(std::string&) {}
  void FixedText(std::string&, size_t) {}
};

// The same walk counting the bytes a record takes on file at its largest: every text at
// the longest its count holds.
struct MisuraMassima {
  qint64 byte = 0;
  void I16(int16_t) { byte += 2; }
  void I32(int32_t) { byte += 4; }
  void F32(float) { byte += 4; }
  void F64(double) { byte += 8; }
  void Text(const std::string&) { byte += 2 + BinaryReader::LongestText; }
  void FixedText(const std::string&, size_t n) { byte += static_cast<qsizetype>(n); }
};

bool SlotValido(int prova) { return prova >= 1 && prova <= Generale::MassimoProve; }

// " 7" for 7: the sign position of a positive number is a blank.
std::string NumeroConSegno(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

void SegnalaFile(const std::string& percorso, const std::string& motivo) {
  Platform::MsgBox(motivo, Platform::vbCritical, Platform::PathInText(percorso));
}

// The rotary-valve angle of an imported older file has no field of its own in this format:
// it is kept in the 4 reserved bytes after the intake port record's presence flag, which
// every reader of the format reads with the record and then leaves alone (written back
// unchanged, never checked, never used). Only the value the older format allows, a whole
// number of degrees within +-360, counts as an angle; anything else there is no angle.
int16_t AngoloValvolaSalvato(float riservato) {
  if (!std::isfinite(riservato) || std::abs(riservato) > 360.0f || riservato != std::trunc(riservato)) return 0;
  return static_cast<int16_t>(riservato);
}

void RicordaCartella(const std::string& cartella) {
  Platform::SavePathSetting(App::ProductName, "System", "LastDirectory", cartella + "/");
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
  if (p.AngoloValvolaVersionePrecedente == 0) return Prova(w, p);
  auto c = std::make_unique<DatiProva>(p);
  c->Luci[LuceAspirazione].Riservato = static_cast<float>(p.AngoloValvolaVersionePrecedente);
  Prova(w, std::as_const(*c));
}

QByteArray ImprontaProva(const DatiProva& p) {
  BinaryWriter w;
  ScriviDatiProva(w, p);
  return w.Data();
}

bool LeggiIntestazioneProva(BinaryReader& r, DatiProva& p) {
  Intestazione(r, p);
  return r.Ok();
}

bool LeggiDatiProva(BinaryReader& r, DatiProva& p) {
  Prova(r, p);
  p.AngoloValvolaVersionePrecedente = AngoloValvolaSalvato(p.Luci[LuceAspirazione].Riservato);
  return r.Ok();
}

bool ValoriFiniti(const DatiProva& p) {
  // Reserved space is written back unchanged and read by nothing: its bytes are no value.
  auto c = std::make_unique<DatiProva>(p);
  c->Alimentazione.Riservato = 0.0f;
  for (DatiLuce& l : c->Luci) {
    l.Riservato = 0.0f;
    l.Riservati1.fill(0.0f);
    l.Riservati2.fill(0.0f);
  }
  ControlloFiniti k;
  Prova(k, std::as_const(*c));
  return k.ok;
}

EsitoFileProva LeggiFileProva(const QByteArray& dati, FileProva& f) {
  {
    BinaryReader intestazione(dati);
    if (!LeggiIntestazioneProva(intestazione, f.prova) || !FirmaValida(f.prova)) return EsitoFileProva::SenzaFirma;
  }
  BinaryReader r(dati);
  LeggiDatiProva(r, f.prova);
  DatiSimulazione& sim = f.prova.Simulazione;
  if (sim.PassoRegime == 0.0f) sim.RisultatiValidi = 0;
  const int n = PuntiPrestazioni(sim);
  if (!r.Ok()) return EsitoFileProva::Troncato;
  if (n > Generale::UltimaRiga) return EsitoFileProva::TroppiPunti;
  f.curve.assign(static_cast<size_t>(n + 1) * 3, 0.0f);
  for (float& v : f.curve) r.F32(v);
  Elementi(r, f.distanze);
  if (!r.Ok()) return EsitoFileProva::Troncato;
  auto finito = [](float v) { return std::isfinite(v); };
  if (!ValoriFiniti(f.prova) || !std::all_of(f.curve.begin(), f.curve.end(), finito) ||
      !std::all_of(f.distanze.begin(), f.distanze.end(), finito))
    return EsitoFileProva::NonFinito;
  return EsitoFileProva::Letto;
}

std::string MotivoFileProvaRifiutato(EsitoFileProva esito) {
  switch (esito) {
  case EsitoFileProva::SenzaFirma:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 121);
  case EsitoFileProva::Troncato:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 119);
  case EsitoFileProva::TroppiPunti:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 120);
  default:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 24);
  }
}

qint64 DimensioneMassimaRecordProva() {
  static const qint64 byte = [] {
    MisuraMassima m;
    Prova(m, std::as_const(*std::make_unique<DatiProva>()));
    return m.byte;
  }();
  return byte;
}

qint64 DimensioneMassimaFileProva() {
  // Block 2 at its most points (0 to the last point of the curves, three values each),
  // then block 3.
  constexpr qint64 curva = (Generale::UltimaRiga + 1) * 3 * qint64(sizeof(float));
  return DimensioneMassimaRecordProva() + curva + qint64(sizeof(FileProva::distanze));
}

void SostituisciNonFiniti(DatiProva& p, float nan, float piu, float meno) {
  // The reserved space keeps what it holds: it is no value (as ValoriFiniti skips it).
  const auto prima = std::make_unique<DatiProva>(p);
  SostituzioneNonFiniti s{nan, piu, meno};
  Prova(s, p);
  p.Alimentazione.Riservato = prima->Alimentazione.Riservato;
  for (size_t k = 0; k < p.Luci.size(); ++k) {
    p.Luci[k].Riservato = prima->Luci[k].Riservato;
    p.Luci[k].Riservati1 = prima->Luci[k].Riservati1;
    p.Luci[k].Riservati2 = prima->Luci[k].Riservati2;
  }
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
  Elementi(w, LUCI::DistanzeProva(prova));
}

QByteArray ContenutoFileProva(int prova) {
  BinaryWriter w;
  ScriviFileProva(w, prova);
  return w.Data();
}

bool CreaCartella(std::string& percorso) {
  size_t p = percorso.rfind('/');
  if (p == std::string::npos || p == 0) return false;
  return QDir().mkdir(Platform::PathToQString(percorso.substr(0, p)));
}

bool SalvaProva(std::string& cartella, std::string& nome, int16_t& prova) {
  if (!SlotValido(prova)) return false;
  std::string percorso = LUCI::UnisciPercorso(cartella, nome);
  DatiProva& p = Generale::Prove[static_cast<size_t>(prova)];
  p.NomeProdotto = App::ProductName;
  p.Versione = VersioneFile();

  // The curves hold points 0..1440: a longer range cannot be stored whole, and a
  // failed write must not count as saved.
  if (PuntiPrestazioni(p.Simulazione) > Generale::UltimaRiga) {
    LUCI::SegnalaScritturaFallita(percorso, Platform::WriteFailure::Other);
    return false;
  }
  if (!QFileInfo(Platform::PathToQString(cartella)).isDir()) CreaCartella(percorso);
  BinaryWriter w;
  ScriviFileProva(w, prova);
  if (!LUCI::ScriviOSegnala(w, percorso)) return false;

  Generale::FileCaricato = -1;
  Generale::ProvaSalvata[static_cast<size_t>(prova)] = -1;
  CartellaCorrente = cartella;
  NomeFileCorrente = nome;
  PercorsoProva[static_cast<size_t>(prova)] = percorso;
  NomeImportato[static_cast<size_t>(prova)].clear();
  ++ScrittureProva[static_cast<size_t>(prova)];
  RicordaCartella(cartella);
  AggiungiRecente(percorso);
  return true;
}

} // namespace LoadSaveFile

namespace LUCI {

void RicaricaProva(int16_t d, bool mostrata) {
  if (!SlotValido(d)) return;
  const DatiProva& p = Generale::Prove[static_cast<size_t>(d)];
  std::optional<SagomaSenzaFinestra> nascosta;
  if (!mostrata) nascosta.emplace();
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
}

void RicaricaProve(int16_t mostrata) {
  const int16_t ultima = Generale::ProvaCorrente;
  for (int16_t d = 1; d <= ultima && d <= Generale::MassimoProve; ++d) {
    RicaricaProva(d, d == mostrata);
    Generale::FileCaricato = -1;
  }
}

void CopiaVariazione(int16_t da, int16_t a) {
  if (!SlotValido(da) || !SlotValido(a) || da == a) return;
  DatiProva& p = Generale::Prove[static_cast<size_t>(a)];
  p = Generale::Prove[static_cast<size_t>(da)];
  // A new test: no results of its own yet, no file, and a name of its own.
  p.Simulazione.RisultatiValidi = 0;
  p.NomeFile.clear();
  p.NomeProva.clear();
  DistanzeProva(a) = DistanzeProva(da);
  LoadSaveFile::PercorsoProva[static_cast<size_t>(a)].clear();
  LoadSaveFile::NomeImportato[static_cast<size_t>(a)].clear();
  Generale::SegnaProvaModificata(a);
  RicaricaProva(a, false);
}

void ApriProva(std::string& cartella, std::string& nome) {
  std::string percorso = UnisciPercorso(cartella, nome);
  // A file that fails a check is reported; it still exists, so it keeps its place in the
  // recent files (it may be mended or replaced). Only a file that cannot be read leaves it.
  auto rifiuta = [&percorso] { SegnalaFile(percorso, LOADTXT2::Testo(LOADTXT2::MsgBox, 24)); };
  const int16_t slot = Generale::ProvaCorrente;
  // An older file is read by its own bound, larger than this format's; the signature
  // tells which it is.
  const bool precedente = NomeVersionePrecedente(nome);
  const qint64 massimo = DimensioneMassimaFileAperto(nome);
  QByteArray dati;
  if (!SlotValido(slot)) {
    rifiuta();
    LoadSaveFile::RimuoviRecente(percorso);
    return;
  }
  if (const auto letto = BinaryReader::Load(Platform::PathToQString(percorso), dati, massimo); !letto) {
    // Named as the reader found it. A file too large for its kind is there: it keeps its
    // place in the recent files. A pipe, a device or a folder leaves them as a missing file
    // does.
    SegnalaFile(percorso, MotivoLetturaRifiutata(letto, massimo));
    if (letto.failure != BinaryReader::Failure::TooLarge) LoadSaveFile::RimuoviRecente(percorso);
    return;
  }

  // Everything is read and checked before anything loaded changes.
  auto file = std::make_unique<LoadSaveFile::FileProva>();
  const LoadSaveFile::EsitoFileProva esito = LoadSaveFile::LeggiFileProva(dati, *file);
  switch (esito) {
  case LoadSaveFile::EsitoFileProva::Letto:
    break;
  case LoadSaveFile::EsitoFileProva::SenzaFirma:
    if (precedente) ImportaVersionePrecedente(cartella, nome);
    else SegnalaFile(percorso, LoadSaveFile::MotivoFileProvaRifiutato(esito));
    return;
  case LoadSaveFile::EsitoFileProva::NonFinito:
    // Named as any refused value is: the page, the value, and what it holds.
    SegnalaFile(percorso, LOADTXT2::Testo(LOADTXT2::MsgBox, 98) + "\n" + Generale::ElencoValoriNonNumeri(file->prova));
    return;
  default:
    // Cut short, or a range of more points than a test has: named as the reader found it.
    SegnalaFile(percorso, LoadSaveFile::MotivoFileProvaRifiutato(esito));
    return;
  }
  const std::vector<float>& curve = file->curve;
  const int n = static_cast<int>(curve.size() / 3) - 1;

  CommonDialog::ProvaAnteprima = file->prova;
  Generale::Prove[static_cast<size_t>(slot)] = file->prova;
  for (int i = 0; i <= n; ++i) {
    size_t k = Generale::IndiceProva(i, slot);
    Generale::RegimePrestazioni[k] = curve[static_cast<size_t>(i) * 3];
    Generale::PotenzaPrestazioni[k] = curve[static_cast<size_t>(i) * 3 + 1];
    Generale::CoppiaPrestazioni[k] = curve[static_cast<size_t>(i) * 3 + 2];
  }
  DistanzeProva(slot) = file->distanze;

  RicaricaProve(slot);
  // Only the test just read matches a file; the others keep their own flags, or an
  // imported or newly simulated test would be lost without a question at exit.
  Generale::ProvaSalvata[static_cast<size_t>(slot)] = -1;

  LoadSaveFile::CartellaCorrente = cartella;
  RicordaCartella(cartella);
  LoadSaveFile::NomeFileCorrente = nome;
  LoadSaveFile::PercorsoProva[static_cast<size_t>(slot)] = percorso;
  LoadSaveFile::NomeImportato[static_cast<size_t>(slot)].clear();
  LoadSaveFile::AggiungiRecente(percorso);
  Generale::SegnalaValoriRifiutati(slot, percorso);
}

} // namespace LUCI
