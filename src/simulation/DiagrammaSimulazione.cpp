#include "simulation/DiagrammaSimulazione.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/GeneraleNumeri.h"
#include "platform/SurfaceImage.h"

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

namespace {

using Tracce = std::array<std::vector<QPointF>, 3>;

// The x-intervals that the traces' segments and the marker lines take within the band of
// heights [alto, basso], in order of their left ends.
std::vector<std::pair<float, float>> Occupati(float alto, float basso, const Tracce& tracce, const std::vector<float>& linee) {
  std::vector<std::pair<float, float>> v;
  for (const float l : linee) v.emplace_back(l, l);
  for (const auto& t : tracce) {
    if (t.size() == 1 && t[0].y() >= alto && t[0].y() <= basso) v.emplace_back(t[0].x(), t[0].x());
    for (size_t i = 1; i < t.size(); ++i) {
      QPointF a = t[i - 1], b = t[i];
      if (std::max(a.y(), b.y()) < alto || std::min(a.y(), b.y()) > basso) continue;
      const QRectF banda(std::min(a.x(), b.x()) - 1, alto, std::fabs(b.x() - a.x()) + 2, basso - alto);
      if (Platform::ClipSegment(a, b, banda))
        v.emplace_back(static_cast<float>(std::min(a.x(), b.x())), static_cast<float>(std::max(a.x(), b.x())));
    }
  }
  std::sort(v.begin(), v.end());
  return v;
}

// The rightmost left edge x in [sinistra, destra - w] at which [x - margine, x + w +
// margine] meets none of the intervals; none when there is no such place.
std::optional<float> PostoLibero(const std::vector<std::pair<float, float>>& occupati, float sinistra, float destra,
                                 float w, float margine) {
  // The gaps between the intervals run together, from the right.
  std::vector<std::pair<float, float>> uniti;
  for (const auto& o : occupati) {
    if (!uniti.empty() && o.first <= uniti.back().second) uniti.back().second = std::max(uniti.back().second, o.second);
    else uniti.push_back(o);
  }
  constexpr float staccato = 0.5f; // a line on the margin's edge still crosses it
  const float infinito = std::numeric_limits<float>::infinity();
  for (size_t k = uniti.size() + 1; k-- > 0;) {
    const float prima = k == 0 ? -infinito : uniti[k - 1].second;
    const float dopo = k == uniti.size() ? infinito : uniti[k].first;
    const float x = std::min(destra - w, dopo - margine - w - staccato);
    if (x >= sinistra && x - margine > prima) return x;
  }
  return std::nullopt;
}

} // namespace

std::optional<QPointF> PostoDidascaliaLibero(float y, float sinistra, float destra, float w, float h, const Tracce& tracce,
                                             const std::vector<float>& linee, float margine, float cima, float fondo) {
  // On its line first, just above or below it; then, where nothing leaves it room there,
  // ever further from it, above and below in turn, within [cima, fondo]: the nearest place
  // that no trace and no marker line crosses, the rightmost at that distance.
  const float passo = std::max(1.0f, h / 2);
  for (float d = 0;; d += passo) {
    bool dentro = d == 0;
    for (const float alto : {y - h - d, y + d}) {
      const float a = alto - margine / 2, b = alto + h + margine / 2;
      if (d > 0 && (a < cima || b > fondo)) continue;
      dentro = true;
      if (const auto x = PostoLibero(Occupati(a, b, tracce, linee), sinistra, destra, w, margine))
        return QPointF(*x, alto);
    }
    if (!dentro || fondo <= cima) return std::nullopt;
  }
}

QPointF PostoDidascalia(float y, float sinistra, float destra, float w, float h, const Tracce& tracce,
                        const std::vector<float>& linee, float margine, float cima, float fondo) {
  if (const auto p = PostoDidascaliaLibero(y, sinistra, destra, w, h, tracce, linee, margine, cima, fondo)) return *p;
  // Nowhere clear: on its line, where the fewest lines cross it.
  const float passoX = std::clamp(w / 16.0f, 1.0f, 4.0f);
  QPointF migliore(std::max(sinistra, destra - w), y - h);
  size_t meno = SIZE_MAX;
  for (float x = destra - w; x >= sinistra - 0.5f * passoX; x -= passoX) {
    const float xx = std::max(x, sinistra);
    for (const float alto : {y - h, y}) {
      size_t n = 0;
      for (const auto& o : Occupati(alto - margine / 2, alto + h + margine / 2, tracce, linee))
        n += o.second >= xx - margine && o.first <= xx + w + margine;
      if (n < meno) {
        meno = n;
        migliore = QPointF(xx, alto);
      }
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
