#include "portlayout/SviluppoDisegno.h"

#include <algorithm>
#include <cmath>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/PrestCostanti.h"
#include "platform/Rounding.h"
#include "ports/Disegno.h"
#include "ports/SagomaLuce.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"

namespace Sviluppo {

namespace {

constexpr int32_t Rosso = 0x0000FF;
constexpr int32_t Viola = 0x800080;
constexpr int32_t Sfondo = 0xFFC0C0;
constexpr int16_t Vero = -1;

bool Presente(const DatiLuce& l) { return l.Presente == -1; }

// Drawn height: the effective height, or the swept one when none was given (for the
// intake also when it equals minus the stroke, the mark of an unset intake height).
float Altezza(const DatiLuce& l, int k, float corsa) {
  const bool nessuna = l.AltezzaEffettiva == 0 || (k == LuceAspirazione && l.AltezzaEffettiva == -corsa);
  return nessuna ? l.AltezzaSpazzata : l.AltezzaEffettiva;
}
float Scarto(const DatiLuce& l, int k, float corsa) {
  const bool nessuna = l.AltezzaEffettiva == 0 || (k == LuceAspirazione && l.AltezzaEffettiva == -corsa);
  return nessuna ? 0.0f : l.AltezzaEffettiva - l.AltezzaSpazzata;
}
// Piston travel at the whole degree nearest the angle of full opening; angles beyond
// the table (records the timing page did not write) take its nearest end.
float Corsa(const Dati& d, float angolo) {
  const double g = std::isfinite(angolo) ? Platform::RoundHalfEven(angolo) : 0.0;
  return d.spostamento[static_cast<size_t>(std::clamp(g, 0.0, 360.0))];
}

// Ellipse with horizontal semi-axis a and vertical semi-axis b (picture units come from
// kx): the primitive takes its radius as the vertical semi-axis above aspect 1.
void Ellisse(Platform::Surface& s, float x, float y, float a, float b, float inizio, float fine, float kx, float ky,
             int32_t c, int16_t torta) {
  if (!(a > 0) || !(b > 0)) return; // no valid ellipse: nothing to draw
  const float raggio = std::max(a, b);
  Disegno::DisegnaArco(s, x * kx, y * ky, raggio, b / a, inizio, fine, kx, ky, 1, c, c, torta, 0, 0);
}

void Banda(Platform::Surface& s, float x, float y, float lunghezza, float spessore, float kx, float ky) {
  Disegno::DisegnaLinea(s, x, y, 0, 0, lunghezza, 90, kx, ky, spessore, Platform::vbDash, Sfondo, Vero);
}

} // namespace

int16_t CalcolaScala(float hw, float hh, float W, float H, float A) {
  int16_t n = 1;
  for (;; ++n) {
    const float d = static_cast<float>(101 - n) / 100.0f;
    if (d <= 0) return n;
    if (hw - (W / 2) * d > 0 && hh - (H / 2 + A) * d > 0) return n;
  }
}

Dati DatiCorrenti() {
  Dati d;
  const int16_t t = Generale::ProvaCorrente;
  d.prova = &Generale::Prove[static_cast<size_t>(t)];
  if (t >= 1 && t <= Generale::MassimoProve)
    for (int g = 0; g <= 360; ++g)
      d.spostamento[static_cast<size_t>(g)] = Generale::SpostamentoPistone[Generale::IndiceProva(g, t)];
  d.alesaggio = Calcoli::Alesaggio;
  d.corsa = Calcoli::Corsa;
  d.distanze = LUCI::DistanzeProva(t);
  d.scostamentoAspirazione = LUCI::ScostamentoAspirazione;
  d.testoPMS = LOADTXT2::Testo(LOADTXT2::Common, 25);
  d.testoPMI = LOADTXT2::Testo(LOADTXT2::Common, 26);
  return d;
}

void DisegnaSviluppo(Platform::Surface& s, Vista& v, const Dati& d) {
  const float W = static_cast<float>(Prest::PiGreco) * d.alesaggio, H = 2 * d.corsa;
  const float A = static_cast<float>(s.TextHeight("A")) + 7;
  const float sw = static_cast<float>(s.ScaleWidth()), sh = static_cast<float>(s.ScaleHeight());
  v.RiduzioneScala = CalcolaScala(sw / 2, sh / 2, W, H, A);
  v.ScalaX = v.ScalaY = static_cast<float>(100 - v.RiduzioneScala) / 100.0f;
  if (!v.ZoomValido()) {
    // Far too small a picture for this cylinder: no zoom, nothing drawn, nothing to hit.
    v.CentroX = v.CentroY = 0;
    return;
  }
  v.CentroX = sw / v.ScalaX / 2;
  v.CentroY = sh / v.ScalaY / 2;
  const float kx = v.ScalaX, ky = v.ScalaY;
  float w = W, h = H;
  Disegno::DisegnaRettangolo(s, v.CentroX, v.CentroY, 0, 0, w, h, kx, ky, 2, Rosso, Rosso, 0, 0);
  Disegno::DisegnaLinea(s, v.CentroX - W / 2, v.CentroY, 0, 0, W, 0, kx, ky, 1, Platform::vbDashDot, Viola, Vero);
  Disegno::DisegnaLinea(s, v.CentroX, v.CentroY - d.corsa, 0, 0, H, 90, kx, ky, 1, Platform::vbDashDot, Viola, Vero);
  Disegno::ScriviTesto(s, v.CentroX, v.CentroY - d.corsa - 5, d.testoPMS, kx, ky, Viola, "Ms Sans Serif", 9.75f, Vero,
                       0, 0, Vero, Vero);
  Disegno::ScriviTesto(s, v.CentroX, v.CentroY + 5, d.testoPMI, kx, ky, Viola, "Ms Sans Serif", 9.75f, Vero, 0, 0, Vero,
                       Vero);
}

std::vector<Posto> Disposizione(const Vista& v, const Dati& d) {
  std::vector<Posto> posti;
  if (!d.prova) return posti;
  const auto& luci = d.prova->Luci;
  const float S = d.corsa, cx = v.CentroX, cy = v.CentroY;
  const float P = static_cast<float>(Prest::PiGreco) * d.alesaggio / 2;
  auto L_ = [&](int k) -> const DatiLuce& { return luci[static_cast<size_t>(k)]; };
  auto W = [&](int k) { return L_(k).Larghezza; };
  const float H0 = Altezza(L_(0), 0, S);

  auto posto = [&](int k) {
    Posto p;
    p.luce = k;
    const DatiLuce& l = L_(k);
    p.altezza = Altezza(l, k, S);
    const float E = Scarto(l, k, S), T = Corsa(d, l.AngoloMassimaApertura);
    if (k == LuceScaricoAusiliario) {
      p.scarto = -E;
      p.alto = cy - p.scarto - H0;
      p.basso = p.alto + p.altezza;
    } else if (k == LuceAspirazione) {
      p.scarto = T - S + E;
      p.alto = cy - p.scarto + d.scostamentoAspirazione;
      p.basso = p.alto + p.altezza;
    } else {
      p.scarto = S - T - E;
      p.basso = cy - p.scarto;
      p.alto = p.basso - p.altezza;
    }
    return p;
  };
  auto copia = [](Posto& p, float x1, float x2, const char* codice) {
    p.copia[static_cast<size_t>(p.copie++)] = {x1, x2, codice};
  };

  // Main exhaust, whole or in two halves beside its bridge.
  Posto p0 = posto(LuceScaricoPrincipale);
  const float w0 = W(0) / 2, b0 = L_(0).LarghezzaTraversino / 2;
  if (Disegno::DivisaDaTraversino(LuceScaricoPrincipale, L_(0))) {
    copia(p0, cx - w0, cx - b0, "SX");
    copia(p0, cx + b0, cx + w0, "DX");
  } else {
    copia(p0, cx - w0, cx + w0, "C");
  }
  posti.push_back(p0);
  float L = cx - w0, R = cx + w0;

  if (Presente(L_(1))) {
    Posto p = posto(LuceScaricoAusiliario);
    const float D5 = d.distanze[5];
    copia(p, L - D5 - W(1), L - D5, "SX");
    copia(p, R + D5, R + D5 + W(1), "DX");
    posti.push_back(p);
  }
  // Transfer pairs outward from the exhaust; an absent pair leaves the edges where they were.
  const int distanza[3] = {4, 3, 2};
  for (int k = LuceTravaso1; k <= LuceTravaso3; ++k) {
    if (k != LuceTravaso1 && !Presente(L_(k))) continue;
    Posto p = posto(k);
    const float Dk = d.distanze[static_cast<size_t>(distanza[k - LuceTravaso1])];
    copia(p, L - Dk - W(k), L - Dk, "SX");
    copia(p, R + Dk, R + Dk + W(k), "DX");
    L = L - Dk - W(k);
    R = R + Dk + W(k);
    posti.push_back(p);
  }
  // Ports opposite the exhaust: one half at each side edge.
  if (Presente(L_(5))) {
    Posto p = posto(LuceBoost);
    if (Disegno::DivisaDaTraversino(LuceBoost, L_(5))) {
      const float b5 = L_(5).LarghezzaTraversino / 2;
      copia(p, cx - P + b5, cx - P + W(5) / 2, "TSX");
      copia(p, cx + P - W(5) / 2, cx + P - b5, "TDX");
    } else {
      copia(p, cx - P, cx - P + W(5) / 2, "SX");
      copia(p, cx + P - W(5) / 2, cx + P, "DX");
    }
    posti.push_back(p);
  }
  for (int k : {6, 7}) {
    if (!Presente(L_(k))) continue;
    Posto p = posto(k);
    const float w = (k == LuceAspirazione ? W(6) : W(5)) / 2; // the extended intake takes the boost's width
    // An intake an older file gives split by a bridge: its halves inside the edges.
    const float b = Disegno::TraversinoDi(k, L_(k)) / 2;
    copia(p, cx - P + b, cx - P + w, "SX");
    copia(p, cx + P - w, cx + P - b, "DX");
    posti.push_back(p);
  }
  return posti;
}

void DisegnaLuci(Platform::Surface& s, Vista& v, const Dati& d) {
  if (!d.prova) return;
  const auto& luci = d.prova->Luci;
  v.SemilarghezzaScarico = luci[0].Larghezza / 2;
  v.LarghezzaScaricoAusiliario = luci[1].Larghezza;
  v.LarghezzaTravaso1 = luci[2].Larghezza;
  v.LarghezzaTravaso2 = luci[3].Larghezza;
  v.LarghezzaTravaso3 = luci[4].Larghezza;
  v.LarghezzaBoost = luci[5].Larghezza;
  v.LarghezzaAspirazione = luci[6].Larghezza;
  if (!v.ZoomValido()) return;

  const float kx = v.ScalaX, ky = v.ScalaY, cx = v.CentroX, cy = v.CentroY;
  const float P = static_cast<float>(Prest::PiGreco) * d.alesaggio / 2;
  const int16_t LS = v.LuciSimmetriche;

  for (const Posto& p : Disposizione(v, d)) {
    const int k = p.luce;
    const DatiLuce& l = luci[static_cast<size_t>(k)];
    const int32_t C = l.Colore;
    const float alto = p.alto, basso = p.basso, medio = (alto + basso) / 2, H = p.altezza;
    const bool bordo = k >= LuceBoost; // halves at the frame's side edges
    const bool ponte = Disegno::DivisaDaTraversino(k, l);
    const float Wk = k == LuceAspirazioneProlungata ? luci[5].Larghezza : l.Larghezza;

    // A template is the one outline the area law opens (Disegno::SagomaDiLuce): as typed, in
    // the mirrors it holds, a bridged one less its bridge's strip. The exhaust lies on the
    // axis, a pair's left copy is the right one's mirror image under the symmetry option, and
    // a port opposite the exhaust straddles the cut: its right half shows at the frame's left
    // edge and its left half at the right edge. An unbridged oval is drawn as its ellipse.
    if (l.Forma >= FormaTrapezioRettangolo && l.Forma <= FormaOvale && (ponte || l.Forma != FormaOvale)) {
      const Disegno::SagomaLuce sagoma = Disegno::SagomaDiLuce(l, H, ponte);
      if (k == LuceScaricoPrincipale) {
        sagoma.Disegna(s, cx, alto, kx, ky, C);
      } else if (bordo) {
        sagoma.Disegna(s, cx - P, alto, kx, ky, C, 1);
        sagoma.Disegna(s, cx + P, alto, kx, ky, C, 0);
      } else {
        const Disegno::SagomaLuce specchiata = sagoma.Specchiata();
        for (int i = 0; i < p.copie; ++i) {
          const Copia& c = p.copia[static_cast<size_t>(i)];
          (i == 0 && LS == -1 ? specchiata : sagoma).Disegna(s, (c.x1 + c.x2) / 2, alto, kx, ky, C);
        }
      }
      continue;
    }
    switch (l.Forma) {
    case FormaOvale:
      if (k == LuceScaricoPrincipale) {
        Ellisse(s, cx, medio, Wk / 2, H / 2, 0, 0, kx, ky, C, 0);
      } else if (!bordo) {
        for (int i = 0; i < p.copie; ++i) {
          const Copia& c = p.copia[static_cast<size_t>(i)];
          Ellisse(s, (c.x1 + c.x2) / 2, medio, Wk / 2, H / 2, 0, 0, kx, ky, C, 0);
        }
      } else {
        // The left-edge piece is the port's right half, the right-edge piece its left half.
        Ellisse(s, cx - P, medio, Wk / 2, H / 2, 270, 90, kx, ky, C, -1);
        Ellisse(s, cx + P, medio, Wk / 2, H / 2, 90, 270, kx, ky, C, -1);
      }
      break;
    case FormaLibera: {
      if (k == LuceScaricoPrincipale) {
        if (ponte) {
          // The outline is one half's, drawn about each half's middle beside the bridge.
          const float m = (l.Larghezza + l.LarghezzaTraversino) / 4;
          Disegno::DisegnaContornoLuce(s, l, (cx - m) * kx, medio * ky, kx, ky, C);
          Disegno::DisegnaContornoLuce(s, l, (cx + m) * kx, medio * ky, kx, ky, C);
        } else {
          Disegno::DisegnaContornoLuce(s, l, cx * kx, medio * ky, kx, ky, C);
        }
        break;
      }
      if (!bordo) {
        for (int i = 0; i < p.copie; ++i) {
          const Copia& c = p.copia[static_cast<size_t>(i)];
          Disegno::DisegnaContornoLuce(s, l, (c.x1 + c.x2) / 2 * kx, medio * ky, kx, ky, C);
        }
        break;
      }
      if (ponte) {
        const float m = (Wk + l.LarghezzaTraversino) / 4;
        Disegno::DisegnaContornoLuce(s, l, (cx - P + m) * kx, medio * ky, kx, ky, C);
        Disegno::DisegnaContornoLuce(s, l, (cx + P - m) * kx, medio * ky, kx, ky, C);
        break;
      }
      // The whole outline is drawn about each side edge; a band of background colour
      // then covers the half that lies outside the frame.
      Disegno::DisegnaContornoLuce(s, l, (cx - P) * kx, medio * ky, kx, ky, C);
      if (k == LuceBoost) Banda(s, cx - P - Wk, cy - 15, 30, 125, kx, ky);
      else if (k == LuceAspirazione) Banda(s, cx - P - Wk / 2, cy, 30, 125, kx, ky);
      else Banda(s, cx - P - Wk / 2, cy - p.scarto, -30, 60, kx, ky);
      Disegno::DisegnaContornoLuce(s, l, (cx + P) * kx, medio * ky, kx, ky, C);
      if (k == LuceBoost) Banda(s, cx + P + Wk, cy - 15, 30, 125, kx, ky);
      else if (k == LuceAspirazione) Banda(s, cx + P + Wk / 2, cy - p.scarto, 30, 125, kx, ky);
      else Banda(s, cx + P + Wk / 2, cy - p.scarto, -30, 60, kx, ky);
      break;
    }
    default: // FormaRettangolo, and any unknown code, as a plain box
      for (int i = 0; i < p.copie; ++i) {
        float w = 0, h = 0;
        Disegno::DisegnaRettangolo(s, p.copia[static_cast<size_t>(i)].x1, alto, p.copia[static_cast<size_t>(i)].x2,
                                   basso, w, h, kx, ky, 1, C, C, -1, 0);
      }
      break;
    }
  }
}

std::vector<Regione> Regioni(const Vista& v, const Dati& d) {
  std::vector<Regione> regioni;
  if (!v.ZoomValido()) return regioni;
  for (const Posto& p : Disposizione(v, d))
    for (int i = 0; i < p.copie; ++i) {
      const Copia& c = p.copia[static_cast<size_t>(i)];
      regioni.push_back({p.luce, c.x1, p.alto, c.x2, p.basso, c.codice});
    }
  return regioni;
}

std::vector<Regione> RegioniColpite(const Vista& v, const Dati& d) {
  std::vector<Regione> colpite;
  for (const Regione& r : Regioni(v, d))
    if (Disegno::PuntoInRettangolo(r.x1, r.y1, r.x2, r.y2, v.MouseX, v.MouseY, v.ScalaX, v.ScalaY))
      colpite.push_back(r);
  return colpite;
}

std::string LetturaPuntatore(double x, double y, double larghezza, double altezza) {
  const double f = Generale::FattoreUnita[Generale::UnitaLunghezza];
  return Generale::FormattaNumero((x - larghezza / 2) * f, "0.000") + ";  " +
         Generale::FormattaNumero((altezza / 2 - y) * f, "0.000") + "  " +
         Generale::EtichettaUnita[Generale::UnitaLunghezza];
}

} // namespace Sviluppo
