#include "simulation/DiagrammaSimulazione.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/GeneraleNumeri.h"

namespace Prest {

LayoutSimulazione DisponiControlli(int larghezza, int altezza) {
  LayoutSimulazione l;
  auto px = [](int twip) { return twip / TwipPerPixel; };
  const int margine = px(120);
  const int altezzaChiudi = px(AltezzaPulsantiTwip);
  // The diagram box: 120 twips from the left and top, 240 narrower than the window,
  // 360 plus the Close button's height lower.
  l.PicGrafico =
      QRect(margine, margine, std::max(1, larghezza - px(240)), std::max(1, altezza - px(360) - altezzaChiudi));
  l.ShpGrafico =
      QRect(SinistraPlotPixel, AltoPlotPixel, std::max(1, l.PicGrafico.width() - SinistraPlotPixel - BandaDestraPixel),
            std::max(1, l.PicGrafico.height() - AltoPlotPixel - BandaSottoPixel));
  for (size_t i = 0; i < l.Riga.size(); ++i) {
    const int h = i == 0 ? px(AltezzaCursoreTwip) : altezzaChiudi;
    // Pause and the curve selector's button have widths of their own; the selector opens
    // above its button, as wide as it.
    const int w = i == 0 ? px(2055) : i == 1 ? px(1095) : i == 4 ? px(2445) : i == 5 ? px(1515) : px(1335);
    l.Riga[i] = QRect(px(SinistraRigaTwip[i]), altezza - px(120) - h, w, h);
  }
  // A window narrower than the design row keeps every button inside it: from Step back
  // to Pause each moves left just enough to end 4 pixels before the next (the slider
  // then narrows, DisponiCursore).
  int destra = larghezza - margine;
  for (size_t i = l.Riga.size() - 1; i >= 1; --i) {
    QRect& r = l.Riga[i];
    r.moveLeft(std::min(r.left(), destra - r.width()));
    destra = r.left() - 4;
  }
  const QRect& s = l.ShpGrafico;
  l.DiagrammaSinistra = static_cast<float>(s.left());
  l.DiagrammaAlto = static_cast<float>(s.top());
  l.DiagrammaBasso = static_cast<float>(s.top() + s.height() - 1);
  l.DiagrammaDestra = static_cast<float>(s.left() + s.width() - 1);
  l.DiagrammaDimensioni = {l.DiagrammaDestra - l.DiagrammaSinistra, l.DiagrammaBasso - l.DiagrammaAlto};
  l.PixelPerGrado = (l.DiagrammaDestra - l.DiagrammaSinistra) / 360.0f;
  const float h = static_cast<float>(s.height());
  constexpr float mezza = AltezzaEtichettaPixel / 2.0f;
  l.TopEtichetteY[0] = l.DiagrammaBasso - mezza;
  for (int i = 1; i <= 15; ++i) {
    l.GrigliaOrizzontale[static_cast<size_t>(i)] = l.DiagrammaBasso - static_cast<float>(i) * (h - 1) / 16.0f;
    l.TopEtichetteY[static_cast<size_t>(i)] = l.GrigliaOrizzontale[static_cast<size_t>(i)] - mezza;
  }
  l.TopEtichetteY[16] = l.DiagrammaAlto - mezza;
  const float passo = (static_cast<float>(s.width()) - 1) / 8.0f;
  for (int i = 0; i <= 8; ++i) {
    const float x = i == 8 ? l.DiagrammaDestra : l.DiagrammaSinistra + static_cast<float>(i) * passo;
    if (i >= 1 && i <= 7) l.GrigliaVerticale[static_cast<size_t>(i)] = x;
    l.CentroEtichetteX[static_cast<size_t>(i)] = x;
    // Label 0 one label height below the plot; the others below the marker labels' band.
    l.TopEtichetteX[static_cast<size_t>(i)] = l.DiagrammaBasso + AltezzaEtichettaPixel;
  }
  return l;
}

PostoCursore DisponiCursore(const QRect& cursore, int pausa, int larghezzaMinimo, int larghezzaMassimo) {
  constexpr int distacco = 4; // between a word and the slider
  constexpr int bordo = 4;    // from the window's edge
  constexpr int spazio = 8;   // before the Pause button
  constexpr int cursoreMinimo = 24;
  const int wMin = std::max(0, larghezzaMinimo), wMax = std::max(0, larghezzaMassimo);
  int sinistra = std::max(cursore.left(), bordo + wMin + distacco);
  int destra = std::min(cursore.left() + cursore.width(), pausa - spazio - wMax - distacco);
  if (destra - sinistra < cursoreMinimo) destra = sinistra + cursoreMinimo;
  PostoCursore p;
  p.cursore = QRect(sinistra, cursore.top(), destra - sinistra, cursore.height());
  p.minimo = QRect(sinistra - distacco - wMin, cursore.top(), wMin, cursore.height());
  // However long its word, "Fast" stops short of Pause.
  const int sinistraMassimo = destra + distacco;
  p.massimo = QRect(sinistraMassimo, cursore.top(), std::max(0, std::min(wMax, pausa - spazio - sinistraMassimo)),
                    cursore.height());
  return p;
}

std::array<std::string, 17> EtichettePressione(float scala, float fattore) {
  std::array<std::string, 17> e;
  for (int i = 0; i <= 16; ++i)
    e[static_cast<size_t>(16 - i)] =
        Generale::FormattaNumero((scala - static_cast<float>(i) * 1.6f / 16.0f) * fattore, "#.##");
  return e;
}

std::array<std::string, 9> EtichetteAngoli(float aperturaScarico) {
  std::array<std::string, 9> e;
  for (int a = 0; a <= 8; ++a)
    e[static_cast<size_t>(a)] = QString::number(static_cast<double>(aperturaScarico) + 45.0 * a, 'g', 7).toStdString();
  return e;
}

std::vector<float> SpaziaEtichette(const std::vector<float>& sinistre, const std::vector<float>& larghezze,
                                   float spazio, float minimo, float massimo) {
  const size_t n = std::min(sinistre.size(), larghezze.size());
  std::vector<size_t> ordine(n);
  for (size_t i = 0; i < n; ++i) ordine[i] = i;
  std::stable_sort(ordine.begin(), ordine.end(), [&](size_t a, size_t b) { return sinistre[a] < sinistre[b]; });
  // Groups of labels side by side, in the order of their wished places.
  struct Gruppo {
    size_t primo, ultimo;             // indexes into ordine
    float larghezza, sinistra, somma; // somma: sum of (wished left - offset in the group)
  };
  std::vector<Gruppo> gruppi;
  auto colloca = [&](Gruppo& g) {
    g.sinistra = g.somma / static_cast<float>(g.ultimo - g.primo + 1);
    g.sinistra = std::min(g.sinistra, massimo - g.larghezza);
    g.sinistra = std::max(g.sinistra, minimo);
  };
  for (size_t k = 0; k < n; ++k) {
    const size_t i = ordine[k];
    Gruppo g{k, k, larghezze[i], sinistre[i], sinistre[i]};
    colloca(g);
    while (!gruppi.empty() && gruppi.back().sinistra + gruppi.back().larghezza + spazio > g.sinistra) {
      Gruppo a = gruppi.back();
      gruppi.pop_back();
      const float scarto = a.larghezza + spazio; // offset of g's members in the merged group
      g = {a.primo, g.ultimo, a.larghezza + spazio + g.larghezza, 0,
           a.somma + g.somma - scarto * static_cast<float>(g.ultimo - g.primo + 1)};
      colloca(g);
    }
    gruppi.push_back(g);
  }
  std::vector<float> risultato(n);
  for (const Gruppo& g : gruppi) {
    float x = g.sinistra;
    for (size_t k = g.primo; k <= g.ultimo; ++k) {
      risultato[ordine[k]] = x;
      x += larghezze[ordine[k]] + spazio;
    }
  }
  return risultato;
}

QPointF PostoDidascalia(float y, float sinistra, float destra, float w, float h,
                        const std::array<std::vector<QPointF>, 3>& tracce) {
  const float passo = std::max(4.0f, w / 4.0f);
  QPointF migliore(std::max(sinistra, destra - w), y - h);
  size_t meno = SIZE_MAX;
  for (float x = destra - w; x >= sinistra - 0.5f * passo; x -= passo) {
    const float xx = std::max(x, sinistra);
    for (const float alto : {y - h, y}) {
      const QRectF r(xx - 2, alto - 1, w + 4, h + 2);
      size_t n = 0;
      for (const auto& t : tracce)
        for (const QPointF& p : t) n += r.contains(p);
      if (n < meno) {
        meno = n;
        migliore = QPointF(xx, alto);
      }
      if (meno == 0) return migliore;
    }
  }
  return migliore;
}

float XMarcatore(float theta, float aperturaScarico, float sinistra, float pixelPerGrado) {
  float a = std::fmod(theta - aperturaScarico, 360.0f);
  if (a < 0) a += 360.0f;
  return sinistra + a * pixelPerGrado;
}

BasiTraccia BasiDiagramma(float top, float altezza, float scala) {
  BasiTraccia b;
  b.scala = altezza / 1.6f;
  b.scarico = top + (scala - 1.0f) * b.scala;
  b.aspirazione = b.scarico + altezza / 4.0f;
  return b;
}

std::optional<Lettura> LetturaCursore(float x, float y, const QRect& plot, float aperturaScarico, float scala,
                                      float fattore) {
  const float L = static_cast<float>(plot.left()), T = static_cast<float>(plot.top());
  const float W = static_cast<float>(plot.width()), H = static_cast<float>(plot.height());
  if (!(x >= L && x < L + W && y >= T && y < T + H)) return std::nullopt;
  Lettura r;
  r.angolo = Generale::FormattaNumero(aperturaScarico + (x - L) / std::max(1.0f, W - 1) * 360.0f, "###.#");
  r.pressione = Generale::FormattaNumero((scala - (y - T) / std::max(1.0f, H - 1) * 1.6f) * fattore, "#.##");
  return r;
}

} // namespace Prest
