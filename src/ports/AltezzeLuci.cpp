/*
 * Builds, for one test, the piston travel at every quarter-degree step and from it each port
 * group's open height over the turn, reading stroke, rod and bore from Calcoli and port timings
 * from the LUCI working values. The heights are written into LUCI::AltezzaAperta, then summarised
 * into the port heights at BDC, the test's records and Generale::AltezzaLuciAngolo.
 * CalcolaAltezzeLuci ends by filling default widths, so those use the bore already loaded.
 * IntegraAreaLuce runs later: it turns a group's widths or outline into an area law and copies it
 * into the per-test area tables.
 */
#include "ports/AltezzeLuci.h"

#include <cmath>

#include "core/PrestCostanti.h"
#include "platform/Rounding.h"
#include "ports/LarghezzeLuci.h"
#include "ports/LuciTabelle.h"
#include "ports/ValoriLuci.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"

namespace Grafici {

namespace {
constexpr int P = LUCI::PassoPMI;
constexpr int U = LUCI::UltimoPasso;

void ContaGruppi() {
  LUCI::NumeroLuciGruppo =
      LUCI::GruppiDaParole({LUCI::ScaricoConTraversino, LUCI::ScarichiAusiliari, LUCI::ConfigTravasi, LUCI::ConfigBoost,
                            LUCI::ConfigAspirazione, LUCI::ConfigValvolaRotante});
}
// The crank turns only when half the stroke (the crank radius) is no longer than the rod: S=54,
// L=100 gives 27 ≤ 100, so it turns; L=20 does not.
bool ManovellaGira(float S, float L) {
  return std::isfinite(S) && std::isfinite(L) && S > 0.0f && L > 0.0f && S / 2.0f <= L;
}
} // namespace

// Step s is s/4 degrees. A crank that cannot turn gives zeros, so no square root of a negative
// number reaches the heights.
void TabellaCorsaPistone(float S, float L, std::array<float, 1441>& corsa) {
  const bool gira = ManovellaGira(S, L);
  for (int s = 0; s <= U; ++s) corsa[static_cast<size_t>(s)] = gira ? CorsaPistone(S, L, static_cast<float>(s) / 4.0f) : 0.0f;
}

// Slider-crank travel r(1−cos a) + L(1−√(1−λ²sin²a)), with r = S/2 and λ = r/L. For S=54, L=100 at
// a=90: 27 + 100·(1−√0.9271) ≈ 30.71. At a=180 it is exactly S.
float CorsaPistone(float S, float L, float a) {
  const float lambda2 = (S / 2.0f / L) * (S / 2.0f / L);
  const double r = a * Prest::GradoRadianti;
  const double sn = std::sin(r);
  return static_cast<float>(S / 2.0 * (1.0 - std::cos(r)) + L * (1.0 - std::sqrt(1.0 - lambda2 * sn * sn)));
}

void CalcolaAltezzeLuci(int16_t t) {
  using namespace LUCI;
  if (!Generale::ProvaValida(t)) return;
  ContaGruppi();
  // A Fasatura value is half the open duration (durations elsewhere are taken as twice it), so a
  // port phased 95 opens at 85° and closes at 275°.
  AngoloInizioScarico = 180.0f - FasaturaScarico;
  AngoloInizioScaricoAusiliario = 180.0f - FasaturaScaricoAusiliario;
  AngoloInizioTravaso1 = 180.0f - FasaturaTravaso1;
  AngoloInizioTravaso2 = 180.0f - FasaturaTravasi[0];
  AngoloInizioTravaso3 = 180.0f - FasaturaTravasi[1];
  AngoloInizioBoost = 180.0f - FasaturaBoost;
  AngoloInizioAspirazioneProlungata = 180.0f - FasaturaAspirazioneProlungata;

  const float S = Calcoli::Corsa;
  const float L = Calcoli::LunghezzaBiella;
  // The travel is kept at the slot of the test computed, so each test keeps its own.
  auto& corsa = CorsaPistoneQuarti[static_cast<size_t>(t)];
  TabellaCorsaPistone(S, L, corsa);
  const bool gira = ManovellaGira(S, L);
  auto x = [&](float a) { return gira ? CorsaPistone(S, L, a) : 0.0f; };

  const float apertura[7] = {0,
                             AngoloInizioScarico,
                             AngoloInizioScaricoAusiliario,
                             AngoloInizioTravaso1,
                             AngoloInizioTravaso2,
                             AngoloInizioTravaso3,
                             AngoloInizioBoost};
  const float massima[7] = {0,
                            MassimaAperturaScarico,
                            MassimaAperturaScaricoAusiliario,
                            MassimaAperturaTravaso1,
                            MassimaAperturaTravasi[0],
                            MassimaAperturaTravasi[1],
                            MassimaAperturaBoost};
  for (int g = 1; g <= 6; ++g) {
    const float thetaO = apertura[g];
    const float M = massima[g];
    // h works out to x(θ) − x(θO), the travel past the point where the port's top edge is
    // uncovered: 0 at opening and largest at BDC.
    const float riferimento = S - x(thetaO);
    const float fineFinestra = 360.0f - thetaO;
    const float fineMassima = 360.0f - M;
    const int32_t passoMassimo = Platform::NInt(4.0 * M);
    for (int s = 0; s <= U; ++s) {
      const float theta = static_cast<float>(s) / 4.0f;
      float h = riferimento - (S - corsa[static_cast<size_t>(s)]);
      if (theta < thetaO || theta > fineFinestra) {
        h = 0.0f;
      } else if (M < theta && theta < fineMassima && passoMassimo >= 0 && passoMassimo < s) {
        // Fully uncovered: the height stays at its value where the port was first full.
        h = AltezzaAperta(static_cast<size_t>(passoMassimo), static_cast<size_t>(g));
      }
      AltezzaAperta(static_cast<size_t>(s), static_cast<size_t>(g)) = h;
    }
  }

  const float F = FasaturaAspirazione;
  const float M7 = MassimaAperturaAspirazione;
  const float P7 = x(F);
  const float Q7 = x(F) - x(180.0f - M7);
  const float thetaP = AngoloInizioAspirazioneProlungata;
  const float xP = x(thetaP);
  const float chiusura = 360.0f - F, inizioPieno = 180.0f - M7, finePieno = 180.0f + M7;
  const float fineProlungata = 360.0f - thetaP;
  for (int s = 0; s <= U; ++s) {
    const float theta = static_cast<float>(s) / 4.0f;
    const float xs = corsa[static_cast<size_t>(s)];
    float h = P7 - xs;
    // The intake is shut strictly between F and 360−F. With ConfigAspirazione 2, a shut step takes
    // the extension's height xs − xP inside its own window θP..360−θP.
    if (F < theta && theta < chiusura) h = 0.0f;
    else if (theta < inizioPieno || theta > finePieno) h = Q7;
    if (h == 0.0f && ConfigAspirazione == 2) {
      h = xs - xP;
      if (theta < thetaP || theta > fineProlungata) h = 0.0f;
    }
    AltezzaAperta(static_cast<size_t>(s), 7) = h;
  }

  // A nonzero ConfigValvolaRotante shortens the loop (1 stops at group 6). Absent groups keep
  // their earlier height.
  for (int g = 1; g <= 7 - ConfigValvolaRotante; ++g) {
    if (NumeroLuciGruppo[static_cast<size_t>(g)] <= 0) continue;
    AltezzaLuci[static_cast<size_t>(g)] = AltezzaAperta(P, static_cast<size_t>(g));
    // The intake's height adds its TDC-step height to its BDC-step height.
    if (g == 7) AltezzaLuci[7] += AltezzaAperta(0, 7);
  }
  auto& luci = Generale::Prove[static_cast<size_t>(t)].Luci;
  // Record k takes group k+1.
  for (int k = 0; k <= 5; ++k) luci[static_cast<size_t>(k)].AltezzaSpazzata = AltezzaLuci[static_cast<size_t>(k + 1)];
  if (luci[LuceAspirazione].ValvolaRotante == 0) luci[LuceAspirazione].AltezzaSpazzata = AltezzaAperta(0, 7);
  luci[LuceAspirazioneProlungata].AltezzaSpazzata = AltezzaAperta(P, 7);
  // The full step-by-group table is published before widths are filled, so it holds heights only.
  for (int s = 0; s <= U; ++s)
    for (int g = 1; g <= 7; ++g)
      Generale::AltezzaLuciAngolo[Generale::IndiceLuci(s, g, t)] =
          AltezzaAperta(static_cast<size_t>(s), static_cast<size_t>(g));
  ImpostaLarghezzeLuci(t);
}

// Only widths that are exactly 0 are filled, so widths already entered are kept.
void ImpostaLarghezzeLuci(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  auto& luci = Generale::Prove[static_cast<size_t>(t)].Luci;
  // Calcoli::Alesaggio is a single working value: the bore of the test loaded last.
  // It is t's bore because every caller loads t's crank (Calcoli::CaricaDatiLuci) just
  // before computing t's ports.
  const float c = static_cast<float>(Prest::PiGreco * Calcoli::Alesaggio);
  // With a bore of 50, c ≈ 157.08 and l ≈ 13.09. The main exhaust then gets 2(l + l/18) ≈ 27.63
  // with auxiliaries, or 2c/10 ≈ 31.42 without.
  const float l = c / 12.0f;
  const bool ausiliari = luci[LuceScaricoAusiliario].Presente != 0;
  const float conAusiliari[8] = {2 * (l + l / 18), 2 * l / 3, l + l / 18, l + l / 18,
                                 l + l / 18,       l + l / 9, 2 * l,      l + l / 18};
  const float senza[8] = {2 * c / 10, c / 10, c / 10, c / 10, c / 10, c / 10, 2 * c / 10, c / 10};
  for (size_t k = 0; k < 8; ++k)
    if (luci[k].Larghezza == 0.0f) luci[k].Larghezza = ausiliari ? conAusiliari[k] : senza[k];
}

void IntegraAreaLuce(int16_t g, const std::function<double(double, double)>& area) {
  // Falls back to the current test when no valid test is being computed.
  const int16_t t = Generale::ProvaValida(LUCI::ProvaCalcolo) ? LUCI::ProvaCalcolo : Generale::ProvaCorrente;
  const auto& luci = Generale::Prove[static_cast<size_t>(t)].Luci;
  IntegraAreaGruppo(g, luci[LuceAspirazione].Presente != 0, luci[LuceAspirazioneProlungata].Presente != 0, area);
  // Groups outside 1..7 are integrated but not published.
  if (g < 1 || g > 7) return;
  for (int s = 0; s <= U; ++s) {
    float a = LUCI::AreaLuci[LUCI::IndiceAreaLuci(g, s)];
    // The intake area is stored as its magnitude.
    if (g == 7) a = std::fabs(a);
    Generale::AreaLuciAngolo[Generale::IndiceLuci(s, g, t)] = a;
    // Every fourth step is a whole degree: step 720 goes to degree 180.
    if (s % 4 == 0) Generale::AreaLuciGrado[Generale::IndiceLuci(s / 4, g, t)] = a;
  }
}

} // namespace Grafici
