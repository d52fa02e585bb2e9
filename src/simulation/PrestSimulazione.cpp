#include "simulation/PrestSimulazione.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/PrestValori.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "ports/LuciTabelle.h"
#include "project/CalcoliPrest.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "simulation/PrestCondotti.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestFlussi.h"
#include "simulation/PrestLamelle.h"
#include "simulation/PrestLuci.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"
#include "simulation/PrestVolumi.h"

namespace Prest {

namespace {

// Runs started so far: a calibration run learns from it whether its follow-up forms
// ran a sweep of their own.
int64_t EsecuzioniAvviate = 0;
// Highest sweep point stored by the current run.
int UltimoPuntoCalcolato = 0;

// The pressure ratio of a node from its sound-speed ratio (gamma = 1.4): A^7.
float Potenza7(float a) {
  const float a2 = a * a;
  return a2 * a2 * a2 * a;
}

float Coseno(float gradi) { return static_cast<float>(std::cos(gradi * GradoRadiantiCalcolo)); }
float Seno(float gradi) { return static_cast<float>(std::sin(gradi * GradoRadiantiCalcolo)); }

// |area| of group g at step s, m2.
float AreaGruppo(int s, int g) { return std::fabs(LUCI::AreaLuci[LUCI::IndiceAreaLuci(g, s)]) / 1e6f; }

// Piston travel (m) of the current test at a quarter-degree step (rounded, checked).
float Corsa(float passo) { return LUCI::CorsaPistoneQuarti[Generale::ProvaCorrente][PassoTabella(passo)] / 1000.0f; }

int Nodi(float lunghezzaMm, float Ta, float Tb) {
  int n = 0;
  CalcolaNumeroCelle(n, lunghezzaMm, Ta, Tb);
  return n;
}

void Pausa(FinestraSimulazione* finestra) {
  if (!finestra) return;
  const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < fine) Platform::DoEvents();
}

// Trace state of the live diagram.
float TracciaX0 = 0, PrecedenteX = 0, PrecedenteY[3] = {0, 0, 0};

void InizioTraccia(FinestraSimulazione* finestra) {
  PuntoTraccia = 1;
  TracciaX0 = DiagrammaSinistra;
  PixelPerGradoGiro = (DiagrammaDestra - DiagrammaSinistra) / 360.0f;
  ScalaTraccia = finestra->PreparaDiagramma(ContatoreCicli > 1 || IndiceRegime > 1);
}

void DisegnaPunto(FinestraSimulazione* finestra) {
  const float x = static_cast<float>(Platform::Int((AngoloGiro - AperturaScarico) * PixelPerGradoGiro)) + TracciaX0;
  const float y[3] = {BaseScarico - (RapportoPressioneScarico - 1.0f) * ScalaTraccia,
                      BaseAspirazione - (RapportoPressioneAspirazione - 1.0f) * ScalaTraccia,
                      BaseAspirazione - (RapportoPressioneCarter - 1.0f) * ScalaTraccia};
  constexpr int32_t colori[3] = {255, 0xFF0000, 0x8000};
  if (PuntoTraccia != 1)
    for (int c = 0; c < 3; ++c)
      if (finestra->CurvaAttiva(c)) finestra->Linea(PrecedenteX, PrecedenteY[c], x, y[c], colori[c]);
  PrecedenteX = x;
  for (int c = 0; c < 3; ++c) PrecedenteY[c] = y[c];
  PuntoTraccia += 1;
}

void FineCiclo(FinestraSimulazione* finestra) {
  AngoloCiclo -= 360.0f;
  if (finestra) finestra->MostraCiclo(ContatoreCicli, RegimeCorrente);
  CicloCorrente += 1;
  const int c = CicloCorrente;
  if (c >= static_cast<int>(PotenzaCiclo.size())) throw ErroreSimulazione("cycle slots exhausted");
  PmeCarterCiclo[c] = PmeCarterAccumulata;
  PmiCilindroCiclo[c] = PmiCilindroAccumulata;
  PmeCiclo[c] = PmiCilindroCiclo[c] + PmeCarterCiclo[c] - AttritoPme;
  PotenzaCiclo[c] = static_cast<float>(static_cast<double>(PmeCiclo[c]) * Cilindrata * RegimeCorrente / 60.0 / 1000.0);
  PmeCarterAccumulata = 0;
  PmiCilindroAccumulata = 0;
  MasseUltimoCiclo = MasseCiclo;
  MasseCiclo.fill(0.0);
}

// Reed valve of the time step (sub-step 16).
void PassoLamelle(FinestraSimulazione* finestra) {
  const float a = 4.0f * AperturaAspirazione;
  const float b = 4.0f * LUCI::AngoloInizioAspirazioneProlungata;
  const float theta = IndiceAngolo;
  const float pInt = RapportoPressioneAspirazione, pCc = RapportoPressioneCarter, pCyl = RapportoPressioneCilindro;
  const int16_t config = LUCI::ConfigAspirazione;
  if (finestra) finestra->MostraAngolo(theta / 4.0f);
  if (!(LamellaAperta == 1 || pCc < pInt || (config == 2 && pCyl < pInt))) return;
  const bool portaAperta = theta <= a || theta >= 1440.0f - a;
  auto passo = [&](float valle) {
    AvanzaLamelle(pInt, valle, AmpiezzeModali, VelocitaModali, IndiceStop, IndiceSede, AreaFlussoLamelle, QuoteLamella,
                  AscisseLamella, LunghezzaLamella);
  };
  if (config == 0) {
    passo(pCc);
  } else if (config == 1) {
    PressioneValle = portaAperta ? pCc : pInt;
    if (LamellaAperta == 1 || PressioneValle != pInt) passo(PressioneValle);
  } else if (config == 2) {
    if (portaAperta) {
      passo(pCc);
    } else {
      PressioneValle = (b <= theta && theta <= 1440.0f - b) ? pCyl : pInt;
      if (LamellaAperta == 1 || PressioneValle != pInt) passo(PressioneValle);
    }
  }
  const float A = AreaFlussoLamelle;
  const int d = GradoCorrente();
  if (A == 0.0f) {
    TabellaAreaLamelle[d] = 0;
    LamellaAperta = 0;
    return;
  }
  static CosenoFisso cosenoAspirazione, cosenoBoost, cosenoAspirazioneA;
  auto areaPorta = [&](float coseno) { return AreaGruppo(PassoTabella(theta), 7) * 1e6f * coseno; };
  if (config == 0) {
    TabellaAreaLamelle[d] = A * 1e6f;
  } else if (config == 1 || (config == 2 && portaAperta)) {
    TabellaAreaLamelle[d] = Minimo2(areaPorta(cosenoAspirazione(Calcoli::AngoloCondottoAspirazione)), A * 1e6f);
  } else if (config == 2 && b < theta && theta < 1440.0f - b) {
    const float cBoost = cosenoBoost(Calcoli::AngoloCondottoAspirazioneBoost);
    TabellaAreaLamelle[d] =
        Minimo2(areaPorta(cBoost), A * cosenoAspirazioneA(Calcoli::AngoloCondottoAspirazione) * cBoost * 1e6f);
  }
  LamellaAperta = 1;
}

void ControllaStato() {
  const bool valido = std::isfinite(PressioneCilindro) && std::isfinite(TemperaturaCilindro) &&
                      std::isfinite(PressioneCarter) && std::isfinite(TemperaturaCarter) && MassaCilindro > 0.0f &&
                      MassaCarter > 0.0f && TemperaturaCilindro > 0.0f && TemperaturaCarter > 0.0f &&
                      std::isfinite(LambdaScarico[1]) && std::isfinite(BetaScarico[1]);
  if (!valido) throw ErroreSimulazione("the engine state is no longer physical");
}

} // namespace

// ---- Set-up -------------------------------------------------------------------------

void CopiaDatiProva() {
  const int t = ProvaSimulata;
  AnticipoValvolaRotante = Calcoli::AnticipoValvolaRotante[t];
  RapportoCompressioneCarter = Calcoli::RapportoCompressioneCarter[t];
  RapportoCompressione = Calcoli::RapportoCompressione[t];
  AnticipoAccensione = Calcoli::AnticipoAccensione[t];
  RegimeFaseMinima = static_cast<int16_t>(Calcoli::RegimeFaseMinima[t]);
  RegimeFaseMassima = Calcoli::RegimeFaseMassima[t];
  AngoloFaseMinima = static_cast<float>(Platform::RoundHalfEven(Calcoli::AngoloFaseMinima[t]));
  const float lunghezze[17] = {0,
                               Calcoli::LunghezzaCondottoCilindro[t],
                               Calcoli::LunghezzaIniziale[t],
                               Calcoli::LunghezzaDivergente1[t],
                               Calcoli::LunghezzaDivergente2[t],
                               Calcoli::LunghezzaDivergente3[t],
                               Calcoli::LunghezzaDivergente4[t],
                               Calcoli::LunghezzaDivergente5[t],
                               Calcoli::LunghezzaDivergente6[t],
                               Calcoli::LunghezzaDivergente7[t],
                               Calcoli::LunghezzaDivergente8[t],
                               Calcoli::LunghezzaCentrale[t],
                               Calcoli::LunghezzaConvergente1[t],
                               Calcoli::LunghezzaConvergente2[t],
                               Calcoli::LunghezzaConvergente3[t],
                               Calcoli::LunghezzaConvergente4[t],
                               Calcoli::LunghezzaFinale[t]};
  for (int i = 1; i <= 16; ++i) LunghezzeScarico[i] = lunghezze[i];
  PartizioniDivergente = static_cast<int16_t>(Platform::NInt(Calcoli::PartizioniDivergente[t]));
  PartizioniConvergente = static_cast<int16_t>(Platform::NInt(Calcoli::PartizioniConvergente[t]));
  const float divergenti[9] = {0,
                               Calcoli::DiametroDivergente1[t],
                               Calcoli::DiametroDivergente2[t],
                               Calcoli::DiametroDivergente3[t],
                               Calcoli::DiametroDivergente4[t],
                               Calcoli::DiametroDivergente5[t],
                               Calcoli::DiametroDivergente6[t],
                               Calcoli::DiametroDivergente7[t],
                               Calcoli::DiametroDivergente8[t]};
  DiametriScarico[1] = Calcoli::DiametroInizialeIngresso[t];
  DiametriScarico[2] = Calcoli::DiametroInizialeUscita[t];
  for (int j = 1; j <= 8; ++j) DiametriScarico[2 + j] = divergenti[j];
  DiametriScarico[11] =
      PartizioniDivergente >= 1 && PartizioniDivergente <= 8 ? divergenti[PartizioniDivergente] : 0.0f;
  DiametriScarico[12] = Calcoli::DiametroConvergente1[t];
  DiametriScarico[13] = Calcoli::DiametroConvergente2[t];
  DiametriScarico[14] = Calcoli::DiametroConvergente3[t];
  DiametriScarico[15] = Calcoli::DiametroConvergente4[t];
  LunghezzaAspirazioneMm = Calcoli::LunghezzaCondottoAspirazione[t];
  DiametroVenturiMm = Calcoli::DiametroVenturi[t];
}

void CalcolaGeometria() {
  const float pi = static_cast<float>(PiGreco);
  // Bore and stroke are single working values: those of the test loaded last. The run
  // simulates the current test, which the reload chain loads last (LUCI::RicaricaProve
  // goes up to ProvaCorrente); a window that loads another test's crank must reload
  // the current one before a run.
  const float D = Calcoli::Alesaggio / 1000.0f, S = Calcoli::Corsa / 1000.0f;
  AreaPistone = D * (D * pi) / 4.0f;
  Cilindrata = AreaPistone * S;
  if (RapportoCompressioneCarter - 1.0f == 0.0f) throw ErroreSimulazione("crankcase compression ratio of 1");
  VolumeMinimoCarter = Cilindrata / (RapportoCompressioneCarter - 1.0f);
  RegimeCorrente = (StatoSimulazione == 0 || StatoSimulazione == 1) ? Calcoli::RegimeTaratura : Calcoli::RegimeIniziale;
  // The exhaust lengths stay in millimetres for the meshes; the diameters become metres.
  for (int i = 1; i <= 15; ++i) DiametriScarico[i] /= 1000.0f;
  AreaIngressoScarico = pi * DiametriScarico[1] * DiametriScarico[1] / 4.0f;
  const float dFlusso = LunghezzeScarico[1] != 0.0f ? DiametriScarico[1] : DiametriScarico[2];
  AreaFlussoScarico = pi * dFlusso * dFlusso / 4.0f;
  LunghezzaCondottoTravaso = Calcoli::LunghezzaTravasi / 1000.0f;
  LunghezzaCondottoAspirazione = LunghezzaAspirazioneMm / 1000.0f;
  DiametroVenturi = DiametroVenturiMm / 1000.0f;
  AreaVenturi = pi * DiametroVenturi * DiametroVenturi / 4.0f;
  if (ModelloReed) PreparaLamelle();
}

void CalcolaAreeRiferimento(FinestraSimulazione* finestra) {
  const int t = ProvaSimulata;
  const auto& n = LUCI::NumeroLuciGruppo;
  AreaRiferimentoTravasi =
      AreaGruppo(LUCI::PassoPMI, 3) * Coseno(Calcoli::AngoloTravaso1) * Calcoli::RapportoLarghezzaTravaso1;
  if (n[4] > 0)
    AreaRiferimentoTravasi +=
        AreaGruppo(LUCI::PassoPMI, 4) * Coseno(Calcoli::AngoloTravaso2) * Calcoli::RapportoLarghezzaTravaso2;
  if (n[5] > 0)
    AreaRiferimentoTravasi +=
        AreaGruppo(LUCI::PassoPMI, 5) * Coseno(Calcoli::AngoloTravaso3) * Calcoli::RapportoLarghezzaTravaso3;
  if (n[6] > 0) AreaRiferimentoTravasi += AreaGruppo(LUCI::PassoPMI, 6) * Coseno(Calcoli::AngoloBoost);

  if (Calcoli::AspirazioneLamellare[t] == "N" && LUCI::ConfigAspirazione == 1) {
    AreaRiferimentoAspirazione = AreaGruppo(0, 7) * Coseno(Calcoli::AngoloCondottoAspirazione);
  } else if (LUCI::ConfigValvolaRotante == 1) {
    // The step comes from the rotary-valve angle of an imported older file; the angle is
    // cyclic, so the step is taken round the table. A test entered in this program has
    // no such angle and the step falls on the valve's opening edge, where the area is
    // 0: the reference is then the fully open valve, the largest area of its law.
    int32_t s =
        Platform::NInt(4.0 * (2.0 * LUCI::AngoloValvolaVersionePrecedente + 360.0 - LUCI::AperturaValvolaRotante));
    s = ((s % 1440) + 1440) % 1440;
    float area = AreaGruppo(s, 7);
    if (area == 0.0f)
      for (int p = 0; p <= LUCI::UltimoPasso; ++p) area = Massimo2(area, AreaGruppo(p, 7));
    AreaRiferimentoAspirazione = area * Coseno(Calcoli::AngoloCondottoAspirazione);
  }
  // Otherwise the reed set-up has put its flow-area limit in AreaRiferimentoAspirazione.
  if (n[8] > 0)
    AreaAspirazioneProlungata =
        AreaRiferimentoAspirazione *
        std::fabs(Seno(90.0f - Calcoli::AngoloCondottoAspirazione - Calcoli::AngoloCondottoAspirazioneBoost));
  DiametroAspirazione = std::sqrt(4.0f * AreaRiferimentoAspirazione / static_cast<float>(PiGreco));

  float sE = 4.0f * LUCI::AngoloInizioScarico;
  if (LUCI::ScarichiAusiliari == 1) sE = Minimo2(sE, 4.0f * LUCI::AngoloInizioScaricoAusiliario);
  PassoAperturaScarico = sE;
  RapportoCompressioneEffettivo = RapportoCompressione;
  AperturaScarico = sE / 4.0f;
  ChiusuraScarico = 360.0f - AperturaScarico;
  CorsaAperturaScarico = Corsa(sE);

  float sT = 4.0f * LUCI::AngoloInizioTravaso1;
  if (LUCI::ConfigTravasi > 1) {
    sT = Minimo2(sT, 4.0f * LUCI::AngoloInizioTravaso2);
    if (LUCI::ConfigTravasi > 2) {
      sT = Minimo2(sT, 4.0f * LUCI::AngoloInizioTravaso3);
      if (LUCI::ConfigBoost > 0) sT = Minimo2(sT, 4.0f * LUCI::AngoloInizioBoost);
    }
  }
  if (SimulazioneNascosta == 0 && finestra) {
    finestra->ScriviScalaPressione();
    finestra->PosizionaMarcatori();
    finestra->SalvaDiagrammaVuoto();
  }
  if (n[8] > 0) sT = Minimo2(sT, 4.0f * LUCI::AngoloInizioAspirazioneProlungata);
  AngoloAperturaTravasi = sT / 4.0f;
  CorsaAperturaTravasi = Corsa(sT);

  if (LUCI::ConfigAspirazione == 1) {
    CorsaAperturaAspirazione = Corsa(4.0f * LUCI::FasaturaAspirazione);
    AperturaAspirazione = LUCI::FasaturaAspirazione;
  } else if (LUCI::ConfigValvolaRotante == 1) {
    AperturaAspirazione = AnticipoValvolaRotante;
  } else if (LUCI::ConfigAspirazione == 2) {
    AperturaAspirazione = LUCI::FasaturaAspirazione;
  }
  ChiusuraAspirazione = AperturaAspirazione + LUCI::MassimaAperturaAspirazione;

  struct Modello {
    const char* nome;
    float b1, b0;
  };
  static constexpr Modello modelli[] = {{"UNIFLOW", -1.7827f, 0.2094f}, {"SCRE", -1.6709f, 0.1899f},
                                        {"C1", -1.6993f, 0.3053f},      {"YAM6", -1.3516f, 0.1435f},
                                        {"CD", -1.0104f, -0.117f},      {"QUBCR", -1.6325f, 0.1397f}};
  for (const auto& m : modelli)
    if (ModelloLavaggio == m.nome) {
      CoefficienteLavaggio = m.b1;
      CostanteLavaggio = m.b0;
    }
}

void CalcolaTemperature() {
  TemperaturaScarico =
      (Calcoli::TemperaturaScaricoTaratura + 273.0f) + 0.05f * (RegimeCorrente - Calcoli::RegimeTaratura);
  if (TemperaturaScarico < 623.0f) TemperaturaScarico = 623.0f;
  if (TemperaturaScarico > 1173.0f) TemperaturaScarico = 1173.0f;
  TemperaturaTravaso = Calcoli::TemperaturaAmbiente + 300.0f;
  TemperaturaAspirazione = Calcoli::TemperaturaAmbiente + 280.0f;
  VelSuonoScarico = std::sqrt(Gamma * CostanteGas * TemperaturaScarico);
  VelSuonoTravaso = std::sqrt(Gamma * CostanteGas * TemperaturaTravaso);
  VelSuonoAspirazione = std::sqrt(Gamma * CostanteGas * TemperaturaAspirazione);
}

void ImpostaSimulazione(FinestraSimulazione* finestra) {
  EsponentePolitropico = {1.25f, 1.35f};
  PiGreco = 3.14159265359;
  GradoRadiantiCalcolo = PiGreco / 180.0;
  ModelloLavaggio = "C1";
  LeggiTabellaEstremi();
  CopiaDatiProva();
  CalcolaGeometria();
  CalcolaAreeRiferimento(finestra);
  FattoreAreaTravaso = 1.4f;
  AreaCondottoTravaso = 1.4f * AreaRiferimentoTravasi;
  DiametroCondottoTravaso = std::sqrt(4.0f * AreaCondottoTravaso / static_cast<float>(PiGreco));
  RapportoImbocco = 1.0f;
  GammaScarico = 1.3f;
  Gamma = 1.4f;
  CostanteGas = 287.0f;
  PressioneRiferimento = Calcoli::PressioneAmbiente * 101325.0f / 1020.0f;
  TemperaturaRiferimento = Calcoli::TemperaturaAmbiente + 273.0f;
  DensitaRiferimento = PressioneRiferimento / (CostanteGas * TemperaturaRiferimento);
  MassaRiferimento = Cilindrata * DensitaRiferimento;
  LunghezzaCellaRiferimento = CellaImpostata;
  LunghezzaScarico = 0.0f;
  for (int i = 1; i <= 16; ++i) LunghezzaScarico += LunghezzeScarico[i] / 1000.0f;
  CalcolaTemperature();
}

void CalcolaFasaturaVariabile() {
  PassoAperturaFaseMinima = 4.0f * (180.0f - AngoloFaseMinima);
  const float n = RegimeCorrente;
  if (n <= RegimeFaseMinima) {
    PassoAperturaVariabile = PassoAperturaFaseMinima;
  } else if (n >= RegimeFaseMassima) {
    PassoAperturaVariabile = PassoAperturaScarico;
  } else {
    PassoAperturaVariabile = PassoAperturaFaseMinima - (PassoAperturaFaseMinima - PassoAperturaScarico) /
                                                           static_cast<float>(RegimeFaseMassima - RegimeFaseMinima) *
                                                           (n - RegimeFaseMinima);
  }
  AperturaScarico = PassoAperturaVariabile / 4.0f;
  ChiusuraScarico = 360.0f - AperturaScarico;
  CorsaAperturaScarico = Corsa(PassoAperturaVariabile);
  RapportoCompressioneEffettivo = RapportoCompressione * Corsa(PassoAperturaVariabile) / Corsa(PassoAperturaScarico);
}

void ImpostaRegime() {
  if (Calcoli::FasaturaVariabile == "S") CalcolaFasaturaVariabile();
  VolumeUtile = AreaPistone * CorsaAperturaScarico;
  if (RapportoCompressioneEffettivo - 1.0f == 0.0f) throw ErroreSimulazione("compression ratio of 1");
  VolumeCamera = VolumeUtile / (RapportoCompressioneEffettivo - 1.0f);

  // Exhaust mesh: consecutive sections share their boundary node.
  const float Ts = TemperaturaScarico;
  auto& D = DiametriScarico;
  const auto& L = LunghezzeScarico;
  int ultimo = 1;
  // Each section keeps its own length: its cells share it equally, so the joins of the
  // sections (the ends of the cones) fall on nodes wherever the mesh is refined. A section
  // too short for a cell of its own lends its length to the section before it (the first,
  // to the one after), which keeps the pipe's length.
  struct Sezione {
    int primo, ultimo;
    float lunghezza; // m
  };
  std::array<Sezione, 17> sezioni{};
  int numeroSezioni = 0;
  float senzaCelle = 0.0f;
  auto sezione = [&](float lunghezzaMm, float d1, float d2) {
    const int primo = ultimo;
    ultimo = primo + Nodi(lunghezzaMm, Ts, Ts) - 1;
    if (ultimo > MassimoNodiScarico) throw ErroreSimulazione("more than 100 exhaust nodes");
    CalcolaAreeCelle(d1, d2, primo, ultimo, DifferenzeAreeScarico, AreeScarico);
    const float lunghezza = std::max(lunghezzaMm, 0.0f) / 1000.0f;
    if (ultimo == primo) {
      if (numeroSezioni > 0) sezioni[static_cast<size_t>(numeroSezioni - 1)].lunghezza += lunghezza;
      else senzaCelle += lunghezza;
      return;
    }
    sezioni[static_cast<size_t>(numeroSezioni++)] = {primo, ultimo, lunghezza + senzaCelle};
    senzaCelle = 0.0f;
  };
  if (L[1] != 0.0f) sezione(L[1], D[1], D[1]);
  sezione(L[2], D[1], D[2]);
  sezione(L[3], D[2], D[3]);
  for (int j = 2; j <= 8; ++j) {
    if (PartizioniDivergente > j - 1) sezione(L[2 + j], D[2 + j - 1], D[2 + j]);
    else D[2 + j] = D[2 + j - 1];
  }
  if (L[11] != 0.0f) sezione(L[11], D[10], D[11]);
  else D[11] = D[10];
  sezione(L[12], D[11], D[12]);
  for (int j = 2; j <= 4; ++j) {
    if (PartizioniConvergente > j - 1) sezione(L[11 + j], D[11 + j - 1], D[11 + j]);
    else D[11 + j] = D[11 + j - 1];
  }
  sezione(L[16], D[15], D[15]);
  NodiScarico = ultimo;
  if (NodiScarico < 2) throw ErroreSimulazione("a pipe without length");
  float cellaMinima = std::numeric_limits<float>::max();
  for (int k = 0; k < numeroSezioni; ++k) {
    const Sezione& z = sezioni[static_cast<size_t>(k)];
    cellaMinima = std::min(cellaMinima, z.lunghezza / static_cast<float>(z.ultimo - z.primo));
  }
  if (!(cellaMinima > 0.0f) || !std::isfinite(cellaMinima)) throw ErroreSimulazione("a pipe without length");
  PassoCellaScarico = cellaMinima;
  PesiNodiScarico.fill(0.0f);
  for (int k = 0; k < numeroSezioni; ++k) {
    const Sezione& z = sezioni[static_cast<size_t>(k)];
    const float cella = z.lunghezza / static_cast<float>(z.ultimo - z.primo);
    PreparaCelle(z.primo, z.ultimo, cella, Gamma, AreeScarico, SorgenteScarico, AttritoScarico);
    for (int i = z.primo; i < z.ultimo; ++i) {
      CourantCelleScarico[static_cast<size_t>(i)] = cellaMinima / cella;
      PesiNodiScarico[static_cast<size_t>(i)] += 0.5f * cella / cellaMinima;
      PesiNodiScarico[static_cast<size_t>(i + 1)] += 0.5f * cella / cellaMinima;
    }
  }

  NodiTravaso = Nodi(Calcoli::LunghezzaTravasi, Ts, TemperaturaTravaso);
  NodiAspirazione = Nodi(LunghezzaAspirazioneMm, Ts, TemperaturaAspirazione);
  if (NodiTravaso > MassimoNodiCondotto || NodiAspirazione > MassimoNodiCondotto)
    throw ErroreSimulazione("more than 20 duct nodes");
  if (NodiScarico < 2 || NodiTravaso < 2 || NodiAspirazione < 2) throw ErroreSimulazione("a pipe without length");
  PassoCellaAspirazione = LunghezzaCondottoAspirazione / static_cast<float>(NodiAspirazione - 1);
  PassoCellaTravaso = LunghezzaCondottoTravaso / static_cast<float>(NodiTravaso - 1);
  CalcolaAreeCelle(DiametroCondottoTravaso, DiametroCondottoTravaso, 1, NodiTravaso, DifferenzeAreeTravaso,
                   AreeTravaso);
  CalcolaAreeCelle(DiametroAspirazione, DiametroVenturi, 1, NodiAspirazione, DifferenzeAreeAspirazione,
                   AreeAspirazione);
  PreparaCelle(1, NodiTravaso, PassoCellaTravaso, Gamma, AreeTravaso, SorgenteTravaso, AttritoTravaso);
  PreparaCelle(1, NodiAspirazione, PassoCellaAspirazione, Gamma, AreeAspirazione, SorgenteAspirazione,
               AttritoAspirazione);

  const float S = Calcoli::Corsa / 1000.0f;
  AttritoPme = S * 100.0f * RegimeCorrente;
  PmiCilindroCiclo.fill(0);
  PmeCarterCiclo.fill(0);
  PmeCiclo.fill(0);
  PotenzaCiclo.fill(0);

  AzzeraCombustione = 1;
  VolumeCilindro = VolumeUtile + VolumeCamera;
  VolumeCarter = (S - CorsaAperturaScarico) * AreaPistone + VolumeMinimoCarter;
  CicloCorrente = 1;
  PmeCarterAccumulata = PmiCilindroAccumulata = RendimentoLavaggio = ErogazioneTravasi = RapportoLavaggio = 0;
  PressioneCilindro = RapportoCompressioneEffettivo * PressioneRiferimento / 2.0f;
  const float densitaCilindro = PressioneCilindro / (CostanteGas * 1900.0f);
  MassaCilindro = VolumeCilindro * densitaCilindro;
  TemperaturaCilindro = PressioneCilindro * VolumeCilindro / (CostanteGas * MassaCilindro);
  // The closed cylinder reads its trapped mass from the end-of-step value, which only an
  // open step writes: a point must not start from the previous point's mass.
  MassaCilindroNuova = MassaCilindro;
  PressioneCarter = RapportoCompressioneCarter * 0.9f * PressioneRiferimento;
  const float densitaCarter = PressioneCarter / (CostanteGas * TemperaturaTravaso);
  MassaCarter = VolumeCarter * densitaCarter;
  TemperaturaCarter = PressioneCarter * VolumeCarter / (CostanteGas * MassaCarter);
  MasseCiclo.fill(0.0);
  ScaricoApertoPasso = TravasoApertoPasso = false;
  AspirazioneApertaPasso = 0;
  PortataScarico = PortataTravaso = PortataAspirazione = PortataLamelleCilindro = 0;
  AzzeraCondotto(LambdaScarico, BetaScarico, NodiScarico);
  AzzeraCondotto(LambdaTravaso, BetaTravaso, NodiTravaso);
  AzzeraCondotto(LambdaAspirazione, BetaAspirazione, NodiAspirazione);
  // The stored states belong to the previous point's meshes.
  StoriaScarico.validi = StoriaTravaso.validi = StoriaAspirazione.validi = 0;
  ContenutoScarico =
      ContenutoCondotto(LambdaScarico, BetaScarico, AreeScarico, NodiScarico, PassoCellaScarico, PesiNodiScarico);
  ContenutoTravaso = ContenutoCondotto(LambdaTravaso, BetaTravaso, AreeTravaso, NodiTravaso, PassoCellaTravaso);
  ContenutoAspirazione =
      ContenutoCondotto(LambdaAspirazione, BetaAspirazione, AreeAspirazione, NodiAspirazione, PassoCellaAspirazione);
  AngoloCiclo = AngoloGiro = AperturaScarico;
  IndiceAngolo = 4.0f * AperturaScarico;
  ContatoreCicli = 1;
  if (ModelloReed) {
    TabellaAreaLamelle.fill(0.0f);
    LamellaAperta = 0;
    IndiceStop = 0;
    IndiceSede = 0;
    if (LUCI::ConfigAspirazione > 0) AspirazioneChiusa();
    AzzeraLamella();
  }
}

// ---- Time step ----------------------------------------------------------------------

bool PotenzaAssestata(int16_t C) {
  if (C < 3 || C >= static_cast<int16_t>(PotenzaCiclo.size())) return false;
  const float a = PotenzaCiclo[C], b = PotenzaCiclo[C - 1], c = PotenzaCiclo[C - 2];
  const float media = (a + b + c) / 3.0f;
  // 1% of the mean, and never below 10 W for a point whose power is near zero.
  const float tolleranza = Massimo2(0.01f * std::fabs(media), 0.01f);
  return Massimo3(a, b, c) - media <= tolleranza && media - Minimo3(a, b, c) <= tolleranza;
}

bool RegolaArresto(int16_t C) {
  if (C >= MaxCicli) return true;
  if (C < 5) return false;
  if (C >= static_cast<int16_t>(PotenzaCiclo.size())) throw ErroreSimulazione("cycle slots exhausted");
  const float a = PotenzaCiclo[C], b = PotenzaCiclo[C - 1], c = PotenzaCiclo[C - 2];
  // The rule of whole kilowatts (reed) or of half a kilowatt holds while the power still
  // climbs by most of that per cycle: a point also waits until its power has settled.
  bool regola;
  if (ModelloReed && std::floor(b) == std::floor(c) && std::floor(c) == std::floor(a)) regola = true;
  else regola = Massimo3(a, c, b) - Minimo3(a, c, b) <= 0.5f;
  return regola && PotenzaAssestata(C);
}

bool AvanzaPasso(FinestraSimulazione* finestra) {
  // 1. Step size: the least time the three pipes allow, with a margin of 0.9. The pipes,
  // the crank and the volumes all advance by this one time, each pipe with its own
  // Courant number; a pipe that ran on a scaled clock would carry its waves at a wrong
  // speed and detune the whole engine.
  PassoTempo = std::numeric_limits<float>::max();
  LimitaPassoTempo(LambdaTravaso, BetaTravaso, NodiTravaso, VelSuonoTravaso, PassoCellaTravaso, Gamma);
  LimitaPassoTempo(LambdaAspirazione, BetaAspirazione, NodiAspirazione, VelSuonoAspirazione, PassoCellaAspirazione,
                   Gamma);
  LimitaPassoTempo(LambdaScarico, BetaScarico, NodiScarico, VelSuonoScarico, PassoCellaScarico, GammaScarico);
  PassoTempo *= MargineStabilita;
  PassoAngolo = 6.0f * RegimeCorrente * PassoTempo;
  if (!(PassoAngolo > 0.0f) || !std::isfinite(PassoAngolo)) throw ErroreSimulazione("no crank-angle step");
  // 2. Angles.
  AngoloCiclo += PassoAngolo;
  AngoloGiro += PassoAngolo;
  IndiceAngolo += 4.0f * PassoAngolo;
  if (IndiceAngolo > 1440.0f) IndiceAngolo -= 1440.0f;
  // 3.-6. Revolution, cycle end, TDC and BDC events.
  if (AngoloGiro > AperturaScarico + 360.0f) {
    ContatoreCicli += 1;
    if (PannelloLamelleAttivo == -1 && finestra && ModelloReed) finestra->DisegnaLamella();
    AngoloGiro -= 360.0f;
  }
  if (AngoloCiclo > 540.0f) FineCiclo(finestra);
  if (360.0f < AngoloCiclo && AngoloCiclo <= 360.0f + PassoAngolo) RegistraPMS();
  if (180.0f < AngoloGiro && AngoloGiro <= 180.0f + PassoAngolo && RegolaArresto(ContatoreCicli)) return true;
  // 7. Kinematics.
  const float S = Calcoli::Corsa / 1000.0f;
  CorsaPistone = Corsa(IndiceAngolo);
  VolumeCilindroNuovo = CorsaPistone * AreaPistone + VolumeCamera;
  VolumeCarterNuovo = (S - CorsaPistone) * AreaPistone + VolumeMinimoCarter;
  // 8. Pipe interiors.
  RapportoCourant = CourantCondotto(VelSuonoScarico, PassoCellaScarico);
  AvanzaCondotto(1, NodiScarico, Gamma, LambdaScarico, BetaScarico, SorgenteScarico, AttritoScarico,
                 CourantCelleScarico, &StoriaScarico);
  RapportoCourant = CourantCondotto(VelSuonoTravaso, PassoCellaTravaso);
  AvanzaCondotto(1, NodiTravaso, Gamma, LambdaTravaso, BetaTravaso, SorgenteTravaso, AttritoTravaso, {},
                 &StoriaTravaso);
  RapportoCourant = CourantCondotto(VelSuonoAspirazione, PassoCellaAspirazione);
  AvanzaCondotto(1, NodiAspirazione, Gamma, LambdaAspirazione, BetaAspirazione, SorgenteAspirazione, AttritoAspirazione,
                 {}, &StoriaAspirazione);
  // 9. Far ends.
  float pRif = PressioneRiferimento;
  float rapporto = LambdaScarico[NodiScarico] >= BetaScarico[NodiScarico] ? 0.9f : 0.75f;
  CalcolaEstremoCondotto(BetaScarico[NodiScarico], LambdaScarico[NodiScarico], pRif, rapporto);
  rapporto = RapportoImbocco;
  CalcolaEstremoCondotto(BetaAspirazione[NodiAspirazione], LambdaAspirazione[NodiAspirazione], pRif, rapporto);
  rapporto = LambdaTravaso[NodiTravaso] >= BetaTravaso[NodiTravaso] ? 0.9f : 0.75f;
  CalcolaEstremoCondotto(BetaTravaso[NodiTravaso], LambdaTravaso[NodiTravaso], PressioneCarter, rapporto);
  // 10. Ports.
  AccoppiaLuci();
  // 11. Shock correction.
  CorreggiUrto(LambdaScarico, BetaScarico, 1, NodiScarico, Gamma);
  CorreggiUrto(LambdaTravaso, BetaTravaso, 1, NodiTravaso, Gamma);
  CorreggiUrto(LambdaAspirazione, BetaAspirazione, 1, NodiAspirazione, Gamma);
  // 12. Flows through the junctions, each computed once from the pipe end it leaves or
  // enters, after the shock correction has set the end nodes.
  FlussiLuci();
  {
    const double dt = PassoTempo;
    MasseCiclo[Imbocco] += PortataImbocco * dt;
    MasseCiclo[Aspirazione] += (PortataAspirazione + PortataLamelleCilindro) * dt;
    MasseCiclo[TravasoCarter] += PortataTravasoCarter * dt;
    MasseCiclo[Travaso] += (PortataTravaso - PortataLamelleCilindro) * dt;
    MasseCiclo[Scarico] += PortataScarico * dt;
    MasseCiclo[UscitaScarico] += PortataUscitaScarico * dt;
  }
  // Each pipe keeps the gas its ends let through: its content follows the end flows at
  // every step, and every eighth step (some 90 per cycle) the nodes are brought to it.
  const bool correggi = (PassiEseguiti & 7) == 7;
  ConservaMassaCondotto(LambdaScarico, BetaScarico, AreeScarico, NodiScarico, PassoCellaScarico, VelSuonoScarico,
                        ContenutoScarico, correggi, PesiNodiScarico, &StoriaScarico);
  ConservaMassaCondotto(LambdaTravaso, BetaTravaso, AreeTravaso, NodiTravaso, PassoCellaTravaso, VelSuonoTravaso,
                        ContenutoTravaso, correggi, {}, &StoriaTravaso);
  ConservaMassaCondotto(LambdaAspirazione, BetaAspirazione, AreeAspirazione, NodiAspirazione, PassoCellaAspirazione,
                        VelSuonoAspirazione, ContenutoAspirazione, correggi, {}, &StoriaAspirazione);
  // 13.-14. Crankcase and cylinder.
  CalcolaVolumeAperto(PressioneCarter, PressioneCarterNuova, TemperaturaCarter, TemperaturaCarterNuova, VolumeCarter,
                      VolumeCarterNuovo, MassaCarter, MassaCarterNuova, PortataAspirazione, PortataTravasoCarter,
                      EntalpiaAspirazione, EntalpiaTravasoCarter, LavoroCarter);
  if (CorsaPistone > CorsaAperturaScarico) {
    CalcolaVolumeAperto(PressioneCilindro, PressioneCilindroNuova, TemperaturaCilindro, TemperaturaCilindroNuova,
                        VolumeCilindro, VolumeCilindroNuovo, MassaCilindro, MassaCilindroNuova, PortataTravaso,
                        PortataScarico, EntalpiaTravaso, EntalpiaScarico, LavoroCilindro);
  } else {
    CalcolaCilindroChiuso(PressioneCilindro, PressioneCilindroNuova, TemperaturaCilindro, TemperaturaCilindroNuova,
                          VolumeCilindro, VolumeCilindroNuovo, MassaCilindroNuova, LavoroCilindro);
  }
  ControllaStato();
  // 15. Volume and intake ratios.
  RapportoPressioneCarter = PressioneCarterNuova / PressioneRiferimento;
  const float aA = (LambdaAspirazione[1] + BetaAspirazione[1]) / 2.0f;
  RapportoPressioneAspirazione = Potenza7(aA);
  RapportoPressioneCilindro = PressioneCilindroNuova / PressioneRiferimento;
  // 16. Reed valve.
  if (ModelloReed) PassoLamelle(finestra);
  // 17. Mean-pressure sums (not before cycle angle 180 in the first revolution).
  if (!(ContatoreCicli == 1 && AngoloCiclo < 180.0f)) {
    PmeCarterAccumulata += LavoroCarter / Cilindrata;
    PmiCilindroAccumulata += LavoroCilindro / Cilindrata;
  }
  // 18. Node ratios for the next step and the traces.
  const float aE = (LambdaScarico[1] + BetaScarico[1]) / 2.0f;
  RapportoPressioneScarico = Potenza7(aE);
  const float aT = (LambdaTravaso[1] + BetaTravaso[1]) / 2.0f;
  RapportoPressioneTravaso = Potenza7(aT);
  // 19. Traces.
  if (finestra) {
    if (AngoloGiro <= AperturaScarico + PassoAngolo + 0.01f) InizioTraccia(finestra);
    else DisegnaPunto(finestra);
  }
  ++PassiEseguiti;
  return false;
}

// ---- Run control -------------------------------------------------------------------

void MediaUltimiCicli(FinestraSimulazione* finestra) {
  const int t = ProvaSimulata;
  const int k = IndiceRegime;
  if (k < 0 || k > MassimoIndiceRegime) throw ErroreSimulazione("speed index above 23000");
  const int C = ContatoreCicli;
  float& p = PotenzaRegime[t][k];
  p = 0;
  // A settled point takes the mean of its last three cycles; one that reached the cycle
  // limit still moving (an engine whose cycles alternate) the mean of its last four.
  PuntoAssestato = PotenzaAssestata(static_cast<int16_t>(C));
  const int primo = PuntoAssestato || C < 4 ? C - 2 : C - 3;
  if (primo < 0) throw ErroreSimulazione("a speed point without cycles");
  for (int c = primo; c <= C; ++c) p += PotenzaCiclo[c] / static_cast<float>(C - primo + 1);
  VariazionePotenzaPunto = Massimo3(PotenzaCiclo[C], PotenzaCiclo[C - 1], PotenzaCiclo[C - 2]) -
                           Minimo3(PotenzaCiclo[C], PotenzaCiclo[C - 1], PotenzaCiclo[C - 2]);
  if (StatoSimulazione == 2 || StatoSimulazione == 3) p += CorrezionePotenza;
  if (k > UltimoPuntoCalcolato) UltimoPuntoCalcolato = k;
  if (finestra) finestra->MostraPotenza(p);
}

void ScriviCurve(int ultimoPunto) {
  const int t = ProvaSimulata;
  const DatiSimulazione& s = Generale::Prove[t].Simulazione;
  if (s.PassoRegime == 0) return;
  const int32_t n = Platform::NInt((s.RegimeFinale - s.RegimeIniziale) / s.PassoRegime);
  if (n > Generale::UltimaRiga) throw ErroreSimulazione("more than 1441 curve points");
  for (int i = 0; i <= n && i + 1 <= ultimoPunto; ++i) {
    float regime = Calcoli::RegimeIniziale + i * s.PassoRegime;
    if (regime > Calcoli::RegimeFinale) regime = Calcoli::RegimeFinale;
    const float potenza = PotenzaRegime[t][i + 1];
    Generale::RegimePrestazioni[Generale::IndiceProva(i, t)] = regime;
    Generale::PotenzaPrestazioni[Generale::IndiceProva(i, t)] = potenza / 0.735499f;
    Generale::CoppiaPrestazioni[Generale::IndiceProva(i, t)] = potenza * 9551.1f / regime / 9.80665f;
  }
}

bool IntervalloRegimiAccettabile(const DatiSimulazione& s) {
  const double a = s.RegimeIniziale, b = s.RegimeFinale, passo = s.PassoRegime;
  if (!(a >= 1000.0 && a <= 22500.0)) return false;
  if (!(b >= std::max(1000.0, a) && b <= 23000.0)) return false;
  const double d = b - a;
  if (!(passo > 0.0)) return false;
  // One speed only: a single point whatever the step, as a calibration-speed check uses it.
  if (d == 0.0) return true;
  return passo >= Platform::RoundHalfEven(std::max(200.0, d) / 43.0) && passo <= Platform::RoundHalfEven(d);
}

void EseguiSimulazione(FinestraSimulazione* finestra) {
  ++EsecuzioniAvviate;
  ProvaSimulata = Generale::ProvaCorrente;
  const int t = ProvaSimulata;
  // A run that steps over speeds needs a range the speed-range page would accept: a step
  // of 0, say, would repeat the same speed until the curves overflow. Such a run does not
  // start; the page opens so the range can be mended (a headless run only says so).
  // A calibration run needs only its calibration speed, which its page has checked: the
  // range of a new test is still empty then.
  const bool calibrazioneSola = StatoSimulazione == 0 || StatoSimulazione == 1;
  if (!calibrazioneSola && !IntervalloRegimiAccettabile(Generale::Prove[t].Simulazione)) {
    Generale::SegnalaValoreErrato(LOADTXT2::Testo(LOADTXT2::Simulazione, 1));
    if (finestra) {
      const int64_t prima = EsecuzioniAvviate;
      finestra->MostraDatiSimulazione();
      // The page's own run, when it started one, has finished and closed the window.
      if (EsecuzioniAvviate == prima) finestra->Chiudi();
    }
    return;
  }
  ModelloReed =
      (Calcoli::AspirazioneLamellare[t] == "S" || LUCI::ConfigAspirazione != 1) && LUCI::ConfigValvolaRotante == 0;
  MaxCicli = LimiteCicli;
  // Results of an earlier run stop being valid: the test is no longer as saved.
  if (Generale::Prove[t].Simulazione.RisultatiValidi != 0) Generale::SegnaProvaModificata(static_cast<int16_t>(t));
  Generale::Prove[t].Simulazione.RisultatiValidi = 0;
  UltimoPuntoCalcolato = 0;
  PassiEseguiti = 0;
  bool errore = false;
  try {
    ImpostaSimulazione(finestra);
    IndiceRegime = 1;
    for (;;) {
      ImpostaRegime();
      for (;;) {
        Platform::DoEvents();
        if (Interrompi == -1) return;
        if (PassoSingolo == 0) {
          if (finestra && finestra->InPausa()) continue;
          Platform::DoEvents();
        }
        if (AvanzaPasso(finestra)) break;
        if (finestra) finestra->AttendiPasso();
        if (PassoSingolo == -1) PassoSingolo = 0;
      }
      if (StatoSimulazione == 0 || StatoSimulazione == 1) {
        StatoSimulazione = 1;
        IndiceRegime = 0;
        MediaUltimiCicli(finestra);
        // A headless calibration run stores its point and ends: there is no one to ask.
        if (!finestra) return;
        Pausa(finestra);
        DatiSimulazione& s = Generale::Prove[t].Simulazione;
        const float potenza = PotenzaRegime[t][0];
        const std::string domanda =
            LOADTXT2::Testo(LOADTXT2::MsgBox, 29) + ": " +
            Generale::FormattaNumero(potenza / 0.735499f * Generale::FattoreUnita[19], Generale::FormatoUnita[19]) +
            " " + Generale::EtichettaUnita[19] + " @ " + std::to_string(static_cast<long>(s.RegimeTaratura)) + " " +
            LOADTXT2::Testo(LOADTXT2::Unita, 1) + ". " + LOADTXT2::Testo(LOADTXT2::MsgBox, 32);
        const int64_t prima = EsecuzioniAvviate;
        Generale::SegnaProvaModificata(static_cast<int16_t>(t));
        if (Platform::MsgBox(domanda, Platform::vbYesNo) == Platform::vbYes) {
          s.ConfrontoBanco = -1;
          s.PotenzaSimulata = potenza;
          s.CoppiaSimulata = potenza * 9551.0f / s.RegimeTaratura;
          finestra->MostraDatiTaratura();
        } else {
          s.ConfrontoBanco = 0;
          finestra->MostraDatiSimulazione();
        }
        if (Interrompi == -1) return;
        // The forms ran a sweep of their own, which finished with its own curves and
        // flag: this run has nothing left to do.
        if (EsecuzioniAvviate != prima) return;
        // Stepping on needs a range the pages would accept; without one the run ends
        // with its calibration point.
        if (!IntervalloRegimiAccettabile(s)) return;
        // Otherwise the stepping goes on from the calibration speed itself: the next
        // point is asked about with that speed in its question.
      } else {
        MediaUltimiCicli(finestra);
        // A step of 0 would compute the same point until the speed index runs out.
        if (Calcoli::PassoRegime <= 0) throw ErroreSimulazione("a sweep without a speed step");
        RegimeCorrente += Calcoli::PassoRegime;
      }
      if (RegimeCorrente <= Calcoli::RegimeFinale) {
        IndiceRegime += 1;
        CalcolaTemperature();
        continue;
      }
      // The last point runs exactly at the last speed when the range is not a whole
      // number of steps.
      if (RegimeCorrente < Calcoli::RegimeFinale + Calcoli::PassoRegime) {
        RegimeCorrente = Calcoli::RegimeFinale;
        IndiceRegime += 1;
        CalcolaTemperature();
        continue;
      }
      StatoSimulazione = 3;
      Pausa(finestra);
      break;
    }
  } catch (const std::exception&) {
    errore = true;
  }
  if (errore) {
    Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 27) + " " + LOADTXT2::Testo(LOADTXT2::MsgBox, 28),
                     Platform::vbExclamation);
    if (SimulazioneNascosta == 1) SimulazioneNascosta = 0;
  }
  // The finish: curves from the points this run computed, the flag, the window.
  Generale::SegnaProvaModificata(static_cast<int16_t>(t));
  try {
    ScriviCurve(UltimoPuntoCalcolato);
    Generale::Prove[t].Simulazione.RisultatiValidi = errore ? 0 : -1;
  } catch (const std::exception&) {
    if (!errore)
      Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 27) + " " + LOADTXT2::Testo(LOADTXT2::MsgBox, 28),
                       Platform::vbExclamation);
    Generale::Prove[t].Simulazione.RisultatiValidi = 0;
  }
  // A sweep that ran to its end leaves its window on the last diagram; any other end
  // closes it.
  if (finestra) {
    if (!errore && StatoSimulazione == 3) finestra->Concludi();
    else finestra->Chiudi();
  }
}

} // namespace Prest
