/*
 * Copies one data group of test t from Generale::Prove into the working variables and derives what
 * follows from it. Each loader returns at once for an invalid t, and several first give the test
 * its default name. Per-test working arrays are indexed by t, while scalars such as Alesaggio,
 * PotereCalorifico or FasaturaVariabile hold only the last test loaded. Order matters:
 * CalcolaCinematica reads the crank scalars, so the crank group must be loaded first.
 * CaricaDatiAlimentazione uses the Cilindrata left by the last kinematics run, and
 * CalcolaFrequenzaLamelle reads the arrays that CaricaDatiLamelle fills.
 */
#include "project/Calcoli.h"

#include <algorithm>
#include <string>

#include "core/LOADTXT2.h"
#include "core/PrestValori.h"
#include "platform/Rounding.h"
#include "ports/LuciTabelle.h"
#include "project/CalcoliCinematica.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "project/ValoriProva.h"

namespace Calcoli {

namespace {

bool Presente(const DatiLuce& l) { return l.Presente != 0; }
// Only -1 counts as set. Any other value, 1 included, gives "N".
const char* SiNo(int16_t flag) { return flag == -1 ? "S" : "N"; }

// Crank values of a record into the crank working variables.
void CopiaManovellismo(const DatiManovellismo& m) {
  Alesaggio = m.Alesaggio;
  Corsa = m.Corsa;
  LunghezzaBiella = m.LunghezzaBiella;
  // The record's speed is converted to float for the kinematics.
  RegimeStudio = static_cast<float>(m.RegimeStudio);
}

// Dimensions of one port in the older format's terms, by its shape (shapes 0 and 6
// also clear the record's corner radii, as the older format had none for them). The
// older b and d are the first and third template dimensions (Quote(1), Quote(3)).
void CaricaQuoteVersionePrecedente(DatiLuce& l, int k) {
  // Port k is written into the older-format slots of its group, so two ports of one group share,
  // and overwrite, the same quotas.
  const int g = GruppoDiLuce(k);
  // The bridge values are taken only for the main exhaust, boost, intake and extended intake, and
  // only when Traversino is -1.
  const bool trasversale =
      (k == LuceScaricoPrincipale || k == LuceBoost || k == LuceAspirazione || k == LuceAspirazioneProlungata) &&
      l.Traversino == -1;
  // From the auxiliary exhaust through the third transfer, the second radius is read from
  // Raggi(2); every other port reads it from Raggi(4).
  const bool secondoRaggioR2 = k >= LuceScaricoAusiliario && k <= LuceTravaso3;
  auto& q = LUCI::QuoteGruppoVersionePrecedente[static_cast<size_t>(g)];
  const int16_t forma = l.Forma;
  // Width slot of the group: the transfers keep three widths, the others one.
  auto larghezza = [&](int quale) -> float* {
    if (k == LuceTravaso1) {
      if (quale == 1) return &LUCI::LarghezzaLuceTravaso1;
      if (quale == 2) return &LUCI::SecondaLarghezzaLuceTravaso1;
      return &LUCI::TerzaLarghezzaLuceTravaso1;
    }
    if (k == LuceTravaso2 || k == LuceTravaso3) {
      // The second and third transfers map to entries 1 and 2 of the transfer width arrays; the
      // first transfer uses its own scalars above.
      const size_t e = static_cast<size_t>(k - LuceTravaso1);
      if (quale == 1) return &LUCI::LarghezzaLuciTravasi[e];
      if (quale == 2) return &LUCI::SecondaLarghezzaLuciTravasi[e];
      return &LUCI::TerzaLarghezzaLuciTravasi[e];
    }
    if (quale != 1) return nullptr;
    // Groups 1, 2 and 6 have their own width. Every other group, whatever its number, writes the
    // intake width.
    switch (g) {
    case 1:
      return &LUCI::LarghezzaLuceScarico;
    case 2:
      return &LUCI::LarghezzaLuceScaricoAusiliario;
    case 6:
      return &LUCI::LarghezzaLuceBoost;
    default:
      return &LUCI::LarghezzaLuceAspirazione;
    }
  };
  auto scrivi = [&](int quale, float v) {
    if (float* p = larghezza(quale)) *p = v;
  };
  auto raggiPonte = [&]() {
    q.t = l.LarghezzaTraversino;
    q.t1 = l.Raggi(1);
    q.t2 = l.Raggi(2);
    q.r1 = l.Raggi(3);
  };
  // A shape not listed, such as the free shape, leaves both the quotas and the widths as they
  // were.
  switch (forma) {
  case FormaRettangolo:
  case FormaOvale:
    q.w = l.Larghezza;
    scrivi(1, q.w);
    if (forma == FormaRettangolo && trasversale) q.t = l.LarghezzaTraversino;
    for (int i = 1; i <= 4; ++i) l.Raggi(i) = 0.0f;
    break;
  case FormaTrapezioRettangolo:
  case FormaTrapezioIsoscele:
  case FormaSmussata:
    q.w2 = l.Larghezza;
    q.b = l.Quote(1);
    q.r1 = l.Raggi(1);
    q.r2 = secondoRaggioR2 ? l.Raggi(2) : l.Raggi(4);
    if (trasversale) raggiPonte();
    // For transfers the width goes to the second slot and dimension b to the third, and the first
    // width slot is not written. Other ports write only the first slot.
    if (k >= LuceTravaso1 && k <= LuceTravaso3) {
      scrivi(2, q.w2);
      scrivi(3, q.b);
    } else {
      scrivi(1, q.w2);
    }
    break;
  case FormaQuadrilatero:
  case FormaRaccordata:
    q.w = l.Larghezza;
    if (forma == FormaQuadrilatero) q.d = l.Quote(3);
    q.r1 = l.Raggi(1);
    q.r2 = secondoRaggioR2 ? l.Raggi(2) : l.Raggi(4);
    if (trasversale) raggiPonte();
    // A quadrilateral transfer writes its width into the second slot; every other case here writes
    // the first.
    scrivi(forma == FormaQuadrilatero && k >= LuceTravaso1 && k <= LuceTravaso3 ? 2 : 1, q.w);
    break;
  default:
    break;
  }
}

// Maps a current shape code to the older format's code: 1, 2 and 3 all give 2, 4 gives 7, 5 gives
// 1, 6 gives 3 and 7 gives 9. Any other code, 0 included, gives 0.
int16_t CodiceFormaPrecedente(int16_t forma) {
  switch (forma) {
  case 1:
  case 2:
  case 3:
    return 2;
  case 4:
    return 7;
  case 5:
    return 1;
  case 6:
    return 3;
  case 7:
    return 9;
  default:
    return 0;
  }
}

} // namespace

// A test that already has a name is left alone. For t = 3 with no name, the name becomes
// LOADTXT2::Testo(Tab, 3) followed by "3".
void ImpostaNomeProva(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  auto& p = Generale::Prove[static_cast<size_t>(t)];
  if (!p.NomeProva.empty()) return;
  p.NomeProva = LOADTXT2::Testo(LOADTXT2::Tab, 3) + std::to_string(t);
}

void CaricaDatiManovellismo(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  ImpostaNomeProva(t);
  CopiaManovellismo(Generale::Prove[static_cast<size_t>(t)].Manovellismo);
}

// Reads the Open dialog's scratch record, with no test number, no validity check and no default
// name.
void CaricaManovellismoAnteprima() { CopiaManovellismo(CommonDialog::ProvaAnteprima.Manovellismo); }

void CaricaDatiLamelle(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  ImpostaNomeProva(t);
  const auto& r = Generale::Prove[static_cast<size_t>(t)].Lamelle;
  // The per-test arrays are indexed by the test number itself.
  const size_t i = static_cast<size_t>(t);
  MaterialePetali[i] = r.Materiale;
  NumeroPetali[i] = r.NumeroPetali;
  LunghezzaLiberaPetali[i] = r.LunghezzaLibera;
  LarghezzaPetali[i] = r.LarghezzaPetalo;
  SpessorePetali[i] = r.Spessore;
  NumeroLuciLamelle[i] = r.NumeroLuci;
  LunghezzaLuciLamelle[i] = r.LunghezzaLuce;
  LarghezzaLuciLamelle[i] = r.LarghezzaLuce;
  RaggioLuciLamelle[i] = r.RaggioLuce;
  SemiangoloCuspide[i] = r.SemiangoloCuspide;
  RaggioStop[i] = r.RaggioStop;
  AltezzaStop[i] = r.AltezzaStop;
  AspirazioneLamellare[i] = SiNo(r.AspirazioneLamellare);
  PresenzaStop[i] = SiNo(r.PresenzaStop);
}

void CaricaDatiAlimentazione(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  auto& p = Generale::Prove[static_cast<size_t>(t)];
  auto& r = p.Alimentazione;
  const size_t i = static_cast<size_t>(t);
  DiametroVenturi[i] = r.DiametroVenturi;
  LunghezzaCondottoAspirazione[i] = r.LunghezzaCondottoAspirazione;
  VolumeCarter[i] = r.VolumeCarter;
  AnticipoValvolaRotante[i] = r.AnticipoValvolaRotante;
  // Only one of the two intake duct angles is loaded, chosen by whether the extended intake is
  // present; the other keeps the value of an earlier load.
  if (Presente(p.Luci[LuceAspirazioneProlungata])) AngoloCondottoAspirazioneBoost = r.AngoloCondottoAspirazioneBoost;
  else AngoloCondottoAspirazione = r.AngoloCondottoAspirazione;

  const float v = VolumeCarter[i];
  // Uses the working Cilindrata left by the last kinematics run, so the crank of this test should
  // be computed before this loader runs.
  RapportoCompressioneCarter[i] = RapportoCompressioneCarterDa(Cilindrata, v);
  // Writes the ratio back into the record only for a nonzero crankcase volume; with a zero volume
  // the record keeps its stored ratio.
  if (v != 0.0f) r.RapportoCompressioneCarter = RapportoCompressioneCarter[i];
}

void CaricaDatiCombustione(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  ImpostaNomeProva(t);
  const auto& r = Generale::Prove[static_cast<size_t>(t)].Combustione;
  RapportoCompressione[static_cast<size_t>(t)] = r.RapportoCompressione;
  AnticipoAccensione[static_cast<size_t>(t)] = r.AnticipoAccensione;
  // PotereCalorifico is a single scalar, not a per-test array, so it holds the last test loaded.
  PotereCalorifico = r.PotereCalorifico;
}

void CaricaDatiScarico(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  const auto& r = Generale::Prove[static_cast<size_t>(t)].Scarico;
  const size_t i = static_cast<size_t>(t);
  FasaturaVariabile = SiNo(r.FasaturaVariabile);
  AngoloFaseMinima[i] = r.AngoloFaseMinima;
  RegimeFaseMinima[i] = r.RegimeFaseMinima;
  RegimeFaseMassima[i] = r.RegimeFaseMassima;
  AngoloCondottoScarico[i] = r.AngoloCondottoScarico;
  PartizioniDivergente[i] = r.PartizioniDivergente;
  PartizioniConvergente[i] = r.PartizioniConvergente;
  DiametroInizialeIngresso[i] = r.DiametroInizialeIngresso;
  DiametroInizialeUscita[i] = r.DiametroInizialeUscita;
  // Pointer arrays let the eight numbered variables be filled in one loop. The record's arrays
  // start at index 1, hence n + 1.
  PerProva<float>* divergenti[] = {&DiametroDivergente1, &DiametroDivergente2, &DiametroDivergente3,
                                   &DiametroDivergente4, &DiametroDivergente5, &DiametroDivergente6,
                                   &DiametroDivergente7, &DiametroDivergente8};
  PerProva<float>* lunghezzeDiv[] = {&LunghezzaDivergente1, &LunghezzaDivergente2, &LunghezzaDivergente3,
                                     &LunghezzaDivergente4, &LunghezzaDivergente5, &LunghezzaDivergente6,
                                     &LunghezzaDivergente7, &LunghezzaDivergente8};
  for (size_t n = 0; n < 8; ++n) {
    (*divergenti[n])[i] = r.DiametriDivergente[n + 1];
    (*lunghezzeDiv[n])[i] = r.LunghezzeDivergente[n + 1];
  }
  PerProva<float>* convergenti[] = {&DiametroConvergente1, &DiametroConvergente2, &DiametroConvergente3,
                                    &DiametroConvergente4};
  PerProva<float>* lunghezzeConv[] = {&LunghezzaConvergente1, &LunghezzaConvergente2, &LunghezzaConvergente3,
                                      &LunghezzaConvergente4};
  for (size_t n = 0; n < 4; ++n) {
    (*convergenti[n])[i] = r.DiametriConvergente[n + 1];
    (*lunghezzeConv[n])[i] = r.LunghezzeConvergente[n + 1];
  }
  LunghezzaCondottoCilindro[i] = r.LunghezzaCondottoCilindro;
  LunghezzaIniziale[i] = r.LunghezzaIniziale;
  LunghezzaCentrale[i] = r.LunghezzaCentrale;
  LunghezzaFinale[i] = r.LunghezzaFinale;
  LunghezzaTotale[i] = r.LunghezzaTotale;
  // A scalar copy of the total length, so it holds only the last test loaded.
  LunghezzaTotaleScarico = r.LunghezzaTotale;
  // The last divergent partition's diameter; a count outside 1..8 names none.
  const int32_t ultimo = Platform::NInt(PartizioniDivergente[i]);
  DiametroUltimoDivergente[i] = (ultimo >= 1 && ultimo <= 8) ? r.DiametriDivergente[static_cast<size_t>(ultimo)] : 0.0f;
}

void CaricaDatiSimulazione(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  const auto& r = Generale::Prove[static_cast<size_t>(t)].Simulazione;
  RegimeIniziale = RegimeIntero(r.RegimeIniziale);
  RegimeFinale = RegimeIntero(r.RegimeFinale);
  PassoRegime = RegimeIntero(r.PassoRegime);
  RegimeTaratura = RegimeIntero(r.RegimeTaratura);
}

void CaricaFasatureLuci(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  ImpostaNomeProva(t);
  auto& luci = Generale::Prove[static_cast<size_t>(t)].Luci;
  using namespace LUCI;
  // Every value is assigned, so an absent port reads 0 rather than an earlier test's.
  const FasatureLuci f = FasatureDaLuci(luci);
  FasaturaScarico = f.FasaturaScarico;
  MassimaAperturaScarico = f.MassimaAperturaScarico;
  FasaturaScaricoAusiliario = f.FasaturaScaricoAusiliario;
  MassimaAperturaScaricoAusiliario = f.MassimaAperturaScaricoAusiliario;
  FasaturaTravaso1 = f.FasaturaTravaso1;
  MassimaAperturaTravaso1 = f.MassimaAperturaTravaso1;
  FasaturaTravasi = f.FasaturaTravasi;
  MassimaAperturaTravasi = f.MassimaAperturaTravasi;
  FasaturaBoost = f.FasaturaBoost;
  MassimaAperturaBoost = f.MassimaAperturaBoost;
  AperturaValvolaRotante = f.AperturaValvolaRotante;
  DurataValvolaRotante = f.DurataValvolaRotante;
  MassimaAperturaAspirazione = f.MassimaAperturaAspirazione;
  FasaturaAspirazioneProlungata = f.FasaturaAspirazioneProlungata;
  FasaturaAspirazione = f.FasaturaAspirazione;
  // Only groups 1 to 7 are copied; entry 0 of AltezzaLuci is not written.
  for (size_t g = 1; g <= 7; ++g) AltezzaLuci[g] = f.AltezzaLuci[g];
  // An intake opened only by its extension stays open to BDC.
  DatiLuce& asp = luci[LuceAspirazione];
  // The test uses !(x > 0), so a NaN intake angle also counts as closed. For example, an intake
  // opening of 0 with an extension opening at 120 gives the intake a maximum opening of 180 in the
  // record itself. This happens after the timings above were derived, so they do not see the
  // change.
  if (!(asp.AngoloApertura > 0.0f) && luci[LuceAspirazioneProlungata].AngoloApertura > 0.0f)
    asp.AngoloMassimaApertura = 180.0f;
}

void CaricaDatiLuci(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  ImpostaNomeProva(t);
  auto& p = Generale::Prove[static_cast<size_t>(t)];
  auto& luci = p.Luci;
  using namespace LUCI;
  // The words are given in full from the records, so a test never inherits a port
  // of the test loaded before it.
  const ParoleLuci parole = ParoleDaLuci(luci);
  ScaricoConTraversino = parole.ScaricoConTraversino;
  ScarichiAusiliari = parole.ScarichiAusiliari;
  ConfigTravasi = parole.ConfigTravasi;
  ConfigBoost = parole.ConfigBoost;
  ConfigAspirazione = parole.ConfigAspirazione;
  ConfigValvolaRotante = parole.ConfigValvolaRotante;

  // The crank scalars are loaded before the timings. CaricaFasatureLuci runs ImpostaNomeProva
  // again, which does nothing once the name is set.
  CopiaManovellismo(p.Manovellismo);
  CaricaFasatureLuci(t);

  // The first pass covers every port type. It stores the older shape code 1-based (k + 1), and
  // CaricaQuoteVersionePrecedente may also clear radii in the record.
  for (int k = 0; k < NumeroTipiLuce; ++k) {
    DatiLuce& l = luci[static_cast<size_t>(k)];
    LUCI::FormaVersionePrecedente[static_cast<size_t>(k + 1)] = CodiceFormaPrecedente(l.Forma);
    CaricaQuoteVersionePrecedente(l, k);
  }

  // The second pass copies contour points of free-shape ports only.
  for (int k = 0; k < NumeroTipiLuce; ++k) {
    const DatiLuce& l = luci[static_cast<size_t>(k)];
    if (l.Forma != FormaLibera) continue;
    const int g = GruppoDiLuce(k);
    // The step is at least 1, so a stored step of 0 or less cannot stall the loop.
    const int32_t passo = std::max<int32_t>(1, Platform::NInt(PassoPuntiVersionePrecedente[static_cast<size_t>(g)]));
    // The point count is rounded and capped at ::NumeroPointiContorno - 1. For example, a stored
    // 50.6 becomes 51 unless the cap is lower.
    const int32_t ultimo = std::min<int32_t>(Platform::NInt(LUCI::NumeroPuntiContorno), ::NumeroPuntiContorno - 1);
    for (int32_t i = 1; i <= ultimo; i += passo) {
      // Group g uses columns 2g-1 for X and 2g for Y, so group 3 fills columns 5 and 6.
      ContorniVersionePrecedente(static_cast<size_t>(i), static_cast<size_t>(2 * g - 1)) =
          l.PuntiContorno[static_cast<size_t>(i)].X;
      ContorniVersionePrecedente(static_cast<size_t>(i), static_cast<size_t>(2 * g)) =
          l.PuntiContorno[static_cast<size_t>(i)].Y;
    }
  }
}

// The rotary valve's width, swept height and axis distance are read from the intake port's record.
void CaricaDatiValvolaRotante(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  const auto& l = Generale::Prove[static_cast<size_t>(t)].Luci[LuceAspirazione];
  LUCI::LarghezzaValvolaRotante = l.Larghezza;
  LUCI::AltezzaValvolaRotante = l.AltezzaSpazzata;
  LUCI::DistanzaAsseValvolaRotante = l.DistanzaAsse;
}

void AggiornaCinematica(int16_t t) {
  // DatiPresenti is 0 while the tables are rewritten and -1 once they are complete.
  Generale::DatiPresenti = 0;
  CalcolaCinematica(t);
  Generale::DatiPresenti = -1;
}

void CalcolaCinematica(int16_t t) {
  // If CalcolaTabelleCinematica rejects the crank, its result is ignored and k stays all zero, so
  // Cilindrata and every table row become 0.
  TabelleCinematica k;
  CalcolaTabelleCinematica(Alesaggio, Corsa, LunghezzaBiella, RegimeStudio, k);
  // The working Cilindrata is updated even when t is not a valid test.
  Cilindrata = k.Cilindrata;
  if (!Generale::ProvaValida(t)) return;
  auto& m = Generale::Prove[static_cast<size_t>(t)].Manovellismo;
  // The record keeps the displacement divided by 1000. For a bore and stroke of 54, the working
  // value of about 123672 is stored as about 123.7.
  m.Cilindrata = Cilindrata / 1000.0f;
  m.MetaBiella = LunghezzaBiella / 2.0f;
  m.Lambda = k.Lambda;
  // A crank that cannot turn has no bore/stroke ratio worth keeping.
  m.RapportoAlesaggioCorsa = Corsa > 0.0f ? Alesaggio / Corsa : 0.0f;
  // All 361 rows, for angles 0 to 360, are written for test t.
  for (int i = 0; i <= 360; ++i) {
    const size_t x = Generale::IndiceProva(i, t);
    Generale::AngoloManovella[x] = static_cast<float>(i);
    Generale::SpostamentoPistone[x] = k.Spostamento[static_cast<size_t>(i)];
    Generale::VelocitaPistone[x] = k.Velocita[static_cast<size_t>(i)];
    Generale::AccelerazionePistone[x] = k.Accelerazione[static_cast<size_t>(i)];
    Generale::AccelerazionePrimoOrdine[x] = k.PrimoOrdine[static_cast<size_t>(i)];
    Generale::AccelerazioneSecondoOrdine[x] = k.SecondoOrdine[static_cast<size_t>(i)];
    Generale::VolumeSpazzato[x] = k.Volume[static_cast<size_t>(i)];
  }
}

void CalcolaFrequenzaLamelle(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  auto& r = Generale::Prove[static_cast<size_t>(t)].Lamelle;
  // Zero means the intake is not a reed valve; any other value computes the frequency.
  if (r.AspirazioneLamellare == 0) return;
  const size_t i = static_cast<size_t>(t);
  // Reads the working reed arrays, so CaricaDatiLamelle must have run for t, and stores the result
  // in the record.
  r.FrequenzaPropria =
      FrequenzaPropriaPetalo(MaterialePetali[i], SpessorePetali[i], LarghezzaPetali[i], LunghezzaLiberaPetali[i]);
}

} // namespace Calcoli
