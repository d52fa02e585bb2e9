#include "ports/AreeLuci.h"

#include <algorithm>
#include <cmath>

#include "platform/Rounding.h"
#include "ports/AltezzeLuci.h"
#include "ports/AreeSagoma.h"
#include "ports/Disegno.h"
#include "ports/LarghezzeLuci.h"
#include "ports/LuciTabelle.h"
#include "ports/SagomaLuce.h"
#include "ports/ValoriLuci.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"

namespace LUCI {

namespace {

constexpr int P = PassoPMI;
// A bridged template: its outline less the bridge's strip, whatever its shape.
constexpr int ConTraversino = -2;

float Area(int s, int g, int t) { return Generale::AreaLuciAngolo[Generale::IndiceLuci(s, g, t)]; }

// Last closed step before group g of test t opens: 720 when it never opens or is absent.
float PassoChiuso(int g, int t, const std::array<int16_t, 9>& gruppi = NumeroLuciGruppo) {
  if (gruppi[static_cast<size_t>(g)] < 1) return static_cast<float>(P);
  int i = 1;
  while (i <= P && !(Area(i, g, t) > 0.0f)) ++i;
  return static_cast<float>(i - 1);
}

// A quotient whose divisor is 0 (or whose result is not finite) counts as 0.
float Quoziente(double a, double b) {
  if (b == 0.0) return 0.0f;
  const double q = a / b;
  return std::isfinite(q) ? static_cast<float>(q) : 0.0f;
}

// Clears the area laws of test t so that a group it lacks holds nothing of an earlier test.
void AzzeraAree(int t) {
  for (int g = 1; g <= 7; ++g)
    for (int s = 0; s <= UltimoPasso; ++s) {
      AreaLuci[IndiceAreaLuci(g, s)] = 0.0f;
      Generale::AreaLuciAngolo[Generale::IndiceLuci(s, g, t)] = 0.0f;
      if (s <= 360) Generale::AreaLuciGrado[Generale::IndiceLuci(s, g, t)] = 0.0f;
    }
}

struct Porta {
  int k;
  int16_t g;
  int16_t n;
  bool calcolata;
  bool traversino;
  bool leggeLarghezza; // false: only the raster measurement
};

} // namespace

void CorreggiTraversino(int16_t g, float Lt, float Rt, float Rb) {
  const float H = AltezzaEffettivaLuci[static_cast<size_t>(g)];
  const float Hb = H - Rb;
  const float L = AltezzaLuci[static_cast<size_t>(g)];
  for (int s = 0; s <= P; ++s) {
    const float h = AltezzaAperta(static_cast<size_t>(s), static_cast<size_t>(g));
    // Closed, or past the window's lower edge: no width to narrow.
    if (h <= 0.0f || h > H) continue;
    float& W = LarghezzaAperta(static_cast<size_t>(s), static_cast<size_t>(g));
    if (h < Rt)
      W = static_cast<float>(W - (2.0 * Rt - 2.0 * std::sqrt(std::fabs(static_cast<double>(h) * (2.0 * Rt - h)))) - Lt);
    if (Rt <= h && h <= Hb) W = W - Lt;
    if (Hb < h && h <= L) {
      const double u = static_cast<double>(H) - h;
      W = static_cast<float>(W - (2.0 * Rb - 2.0 * std::sqrt(std::fabs(u) * (2.0 * Rb - u))) - Lt);
    }
    if (!std::isfinite(W)) W = 0.0f;
  }
}

void CalcolaAreeMedie(int16_t t, int16_t gArg) {
  for (int m = 1; m <= 7; ++m) {
    AreaMediaLuci[static_cast<size_t>(m)] = 0.0f;
    if (NumeroLuciGruppo[static_cast<size_t>(m)] <= 0) continue;
    if (m <= 6) {
      int k = 1;
      while (k < P && !(std::fabs(Area(k, m, t)) > 0.0f)) ++k;
      double somma = 0.0;
      for (int s = k; s <= P; ++s) somma += Area(s, m, t);
      AreaMediaLuci[static_cast<size_t>(m)] = static_cast<float>(somma / (P + 1 - k));
    } else if (ConfigValvolaRotante == 0) {
      int k = 1;
      while (k < P && Area(k, 7, t) != 0.0f) ++k;
      double somma = 0.0;
      for (int s = 0; s <= k - 1; ++s) somma += Area(s, 7, t);
      AreaMediaLuci[7] = static_cast<float>(std::fabs(somma) / k);
      if (ConfigAspirazione == 2) {
        // The extension opens after the intake has closed; with no step left, no mean.
        int j = k + 1;
        while (j <= P && !(std::fabs(Area(j, 7, t)) > 0.0f)) ++j;
        double sommaP = 0.0;
        for (int s = j; s <= P; ++s) sommaP += Area(s, 7, t);
        AreaMediaLuci[8] = j <= P ? static_cast<float>(std::fabs(sommaP) / (P + 1 - j)) : 0.0f;
      }
    } else {
      const int32_t a = Platform::NInt((360.0 - AperturaValvolaRotante) * 4.0);
      const int32_t b = Platform::NInt((360.0 - AperturaValvolaRotante + DurataValvolaRotante) * 4.0);
      double somma = 0.0;
      // The window runs on past TDC (step 1440) into the next turn's steps 1, 2, ...
      for (int32_t s = a; s <= b && s - a <= UltimoPasso; ++s) {
        int32_t i = s;
        while (i > UltimoPasso) i -= UltimoPasso;
        while (i < 0) i += UltimoPasso;
        somma += Area(i, 7, t);
      }
      AreaMediaLuci[7] = Quoziente(std::fabs(somma), 4.0 * DurataValvolaRotante + 1.0);
    }
  }

  auto& luci = Generale::Prove[static_cast<size_t>(t)].Luci;
  luci[LuceScaricoPrincipale].PassoApertura = PassoChiuso(1, t);
  luci[LuceScaricoAusiliario].PassoApertura = PassoChiuso(2, t);
  const ScaricoLibero b = CalcolaScaricoLibero(t, NumeroLuciGruppo);
  PassoAperturaScarico = b.PassoScarico;
  PassoAperturaTravasi = b.PassoTravasi;
  luci[gArg <= 3 ? static_cast<size_t>(gArg + 1) : static_cast<size_t>(LuceBoost)].PassoApertura = PassoAperturaTravasi;
  AreaMediaScaricoLibero = b.AreaMedia;
}

ScaricoLibero CalcolaScaricoLibero(int16_t t, const std::array<int16_t, 9>& gruppi) {
  ScaricoLibero b;
  b.PassoScarico = std::min(PassoChiuso(1, t, gruppi), PassoChiuso(2, t, gruppi));
  b.PassoTravasi = std::min(
      {PassoChiuso(3, t, gruppi), PassoChiuso(4, t, gruppi), PassoChiuso(5, t, gruppi), PassoChiuso(6, t, gruppi)});
  const int p = static_cast<int>(b.PassoScarico);
  const int q = static_cast<int>(b.PassoTravasi);
  for (int d = 1; d <= 2; ++d) {
    if (gruppi[static_cast<size_t>(d)] <= 0) continue;
    double somma = 0.0;
    for (int s = p; s <= q; ++s) somma += Area(s, d, t);
    b.AreaMedia[static_cast<size_t>(d)] = Quoziente(somma, std::abs(q - p));
  }
  return b;
}

void CalcolaParametriLuce(DatiLuce& r, int16_t g, int16_t t) {
  float durata = 0.0f;
  switch (g) {
  case 1:
    durata = FasaturaScarico * 2;
    break;
  case 2:
    durata = FasaturaScaricoAusiliario * 2;
    break;
  case 3:
    durata = FasaturaTravaso1 * 2;
    break;
  case 4:
    durata = FasaturaTravasi[0] * 2;
    break;
  case 5:
    durata = FasaturaTravasi[1] * 2;
    break;
  case 6:
    durata = FasaturaBoost * 2;
    break;
  default:
    durata = ConfigValvolaRotante != 0 ? DurataValvolaRotante : FasaturaAspirazione * 2;
    break;
  }
  const float V = Generale::VolumeSpazzato[Generale::IndiceProva(180, t)];
  const float N = static_cast<float>(Generale::Prove[static_cast<size_t>(t)].Manovellismo.RegimeStudio);
  // The largest open area: at BDC for the ports the piston uncovers on its way down; the
  // intake (group 7), which the piston skirt or the rotary valve opens around TDC, has
  // none at BDC, so its largest over the turn is taken.
  r.AreaAlPMI = Generale::AreaLuciGrado[Generale::IndiceLuci(180, g, t)];
  if (g == 7)
    for (int grado = 0; grado <= 360; ++grado)
      r.AreaAlPMI = std::max(r.AreaAlPMI, Generale::AreaLuciGrado[Generale::IndiceLuci(grado, g, t)]);
  r.AreaMediaApertura = AreaMediaLuci[static_cast<size_t>(g)];
  r.AreaAngolo = durata * r.AreaMediaApertura;
  r.AreaAngoloSpecifica = Quoziente(r.AreaAngolo, V);
  r.AreaTempo = Quoziente(r.AreaAngolo / 6.0f, N);
  r.AreaTempoSpecifica = Quoziente(static_cast<double>(r.AreaTempo) * 1000.0, V);
  const int32_t q = std::clamp<int32_t>(Platform::NInt(PassoAperturaTravasi), 0, UltimoPasso);
  Generale::Prove[static_cast<size_t>(t)].Luci[LuceScaricoPrincipale].AreaScaricoTravasi =
      Area(q, 1, t) + Area(q, 2, t);
}

void CalcolaAreeLuci(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  ProvaCalcolo = t;
  AzzeraAree(t);
  auto& luci = Generale::Prove[static_cast<size_t>(t)].Luci;
  auto presente = [&](int k) { return luci[static_cast<size_t>(k)].Presente != 0; };
  auto calcolata = [&](int k) { return LuceCalcolata(luci, k); };
  // Which ports a bridge splits is the developed view's and the shape dialog's answer too.
  auto ponte = [&](int k) { return Disegno::DivisaDaTraversino(k, luci[static_cast<size_t>(k)]); };
  const Porta porte[] = {
      {LuceScaricoPrincipale, 1, 1, calcolata(LuceScaricoPrincipale), ponte(LuceScaricoPrincipale), true},
      {LuceScaricoAusiliario, 2, 2, calcolata(LuceScaricoAusiliario), false, true},
      {LuceTravaso1, 3, 2, calcolata(LuceTravaso1), false, true},
      {LuceTravaso2, 4, 2, calcolata(LuceTravaso2), false, true},
      {LuceTravaso3, 5, 2, calcolata(LuceTravaso3), false, true},
      {LuceBoost, 6, 1, calcolata(LuceBoost), ponte(LuceBoost), true},
      {LuceAspirazione, 7, 1, presente(LuceAspirazione), ponte(LuceAspirazione), true},
      {LuceAspirazione, 7, 0, !presente(LuceAspirazione) && luci[LuceAspirazione].ValvolaRotante == -1, false, false},
      {LuceAspirazioneProlungata, 7, 1, calcolata(LuceAspirazioneProlungata), ponte(LuceAspirazioneProlungata), true},
  };
  // A port removed since its figures were computed keeps none: they would describe a
  // port the cylinder no longer has.
  for (int k = 0; k < NumeroTipiLuce; ++k) {
    if (calcolata(k)) continue;
    DatiLuce& r = luci[static_cast<size_t>(k)];
    r.AreaAlPMI = r.AreaMediaApertura = r.AreaAngolo = r.AreaAngoloSpecifica = r.AreaTempo = r.AreaTempoSpecifica = 0;
  }
  for (const Porta& porta : porte) {
    if (!porta.calcolata) continue;
    DatiLuce& r = luci[static_cast<size_t>(porta.k)];
    const int16_t g = porta.g;
    GruppoInCalcolo = g;
    if (!porta.leggeLarghezza && porta.n == 0) { // rotary valve
      MisuraAreaSagoma();
    } else {
      if (r.AltezzaEffettiva == 0.0f) r.AltezzaEffettiva = r.AltezzaSpazzata;
      // A window a hair short of the swept height is the swept height, as the checks take
      // it: a port that opens in a step or two would otherwise pass its lower edge at every
      // open step and integrate no width at all.
      float H = r.AltezzaEffettiva;
      if (r.AltezzaSpazzata > 0.0f && std::fabs(H - r.AltezzaSpazzata) <= ScartoAltezzaSpazzata) H = r.AltezzaSpazzata;
      AltezzaEffettivaLuci[static_cast<size_t>(g)] = H;
      const float B = r.Larghezza;
      bool legge = porta.leggeLarghezza;
      // A bridged template opens the outline the developed view draws for it: the
      // template less the bridge's strip (Disegno::SagomaDiLuce). Only the plain
      // rectangle's width law takes the bridge off afterwards, which is the same.
      bool traversino = false;
      const bool sagoma = porta.traversino && r.Forma >= FormaTrapezioRettangolo && r.Forma <= FormaOvale;
      // A template's law is the area of its outline above the crown, not the trapezoid rule
      // over its widths: a mirror image opens to the last digit what its port opens.
      Grafici::AreaTraProfondita area;
      auto contorno = [&](const Disegno::SagomaLuce& s) {
        Grafici::CalcolaLarghezzaSagoma(g, s, porta.n);
        area = Grafici::AreaSagoma(s, porta.n);
      };
      switch (!porta.leggeLarghezza ? -1 : sagoma ? ConTraversino : r.Forma) {
      case ConTraversino:
        contorno(Disegno::SagomaDiLuce(r, H, true));
        break;
      case FormaRettangolo:
        Grafici::CalcolaLarghezzaRettangolare(g, B, 0.0f, 0.0f, AltezzaEffettivaLuci, porta.n);
        traversino = porta.traversino;
        break;
      case FormaTrapezioRettangolo:
      case FormaTrapezioIsoscele:
      case FormaSmussata:
      case FormaQuadrilatero:
      case FormaRaccordata:
        contorno(Disegno::SagomaDiLuce(r, H, false));
        break;
      case FormaOvale:
        // The ellipse of the width and the window's height.
        Grafici::CalcolaLarghezzaOvale(g, B, AltezzaEffettivaLuci, porta.n);
        break;
      case FormaLibera:
        legge = false;
        MisuraAreaSagoma();
        break;
      default:
        legge = false;
        break;
      }
      if (legge) {
        if (traversino) CorreggiTraversino(g, r.LarghezzaTraversino, 0.0f, 0.0f);
        Grafici::IntegraAreaLuce(g, area);
      }
    }
    CalcolaAreeMedie(t, g);
    CalcolaParametriLuce(r, g, t);
  }
  Generale::StatoCalcoloLuci[static_cast<size_t>(t)] = 2;
}

} // namespace LUCI
