#include "simulation/StampaDiagramma.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "simulation/DiagrammaSimulazione.h"

namespace Prest {

PostiStampaDiagramma PostiStampa(double scalaLarghezzaCm, double y0, double altezza, double dpiX, double dpiY) {
  PostiStampaDiagramma p;
  // The image keeps 1 cm free on its right.
  p.y0 = y0;
  p.larghezza = scalaLarghezzaCm - 3;
  p.altezza = altezza;
  p.basso = p.y0 + p.altezza;
  auto pixel = [](double cm, double dpi) { return std::round(cm / 2.54 * dpi); };
  p.immagine = QRectF(pixel(p.x0, dpiX), pixel(p.y0, dpiY), pixel(p.larghezza, dpiX), pixel(p.altezza, dpiY));
  return p;
}

namespace {

// The gap kept between the logo and the words beside it, cm.
constexpr double SpazioMarchio = 0.3;
// The bottom of the last line is kept this far above the paper's printable end, cm.
constexpr double MargineFondo = 0.02;

// The height of a line in a font, the surface's font left as it was.
double AltezzaRiga(Platform::Surface& s, const char* famiglia, double corpo, bool grassetto) {
  const Platform::FontSalvato salvato(s);
  s.FontName = famiglia;
  s.FontSize = static_cast<float>(corpo);
  s.FontBold = grassetto;
  return s.TextHeight("A");
}

// Whether a line from y down h cm, x from a to b, stands beside the logo.
bool AccantoAlMarchio(const QRectF& marchio, double y, double h, double a, double b) {
  return !marchio.isEmpty() && y < marchio.bottom() && y + h > marchio.top() && b > marchio.left() - SpazioMarchio &&
         a < marchio.right();
}

} // namespace

namespace {

// What a page W wide takes at type scale k with the legend in `colonne` columns, but the
// image: where the image starts and what stands under it, cm.
struct Ingombro {
  double y0 = 0, sotto = 0, colonna = 0;
  int massimo = 1; // the legend's columns the width takes
};

Ingombro Ingombra(Platform::Surface& s, const DatiStampaDiagramma& d, const QRectF& marchio, double k, int colonne,
                  double W) {
  const int voci = static_cast<int>(d.legenda.size());
  Ingombro g;
  const double titolo = AltezzaRiga(s, "Times New Roman", 28 * k, true);
  const double nome = AltezzaRiga(s, "Times New Roman", 8 * k, true);
  const double pressione = AltezzaRiga(s, "Courier New", 24 * k, true);
  const double riga = AltezzaRiga(s, "Courier New", 12 * k, false);
  const double rigaGrassetto = AltezzaRiga(s, "Courier New", 12 * k, true);
  // The pressure title after an empty line, under the logo where it would stand beside it.
  double yPressione = titolo + nome + pressione;
  {
    const Platform::FontSalvato salvato(s);
    s.FontName = "Courier New";
    s.FontSize = static_cast<float>(24 * k);
    s.FontBold = true;
    const double w = s.TextWidth(d.titoloPressione);
    if (AccantoAlMarchio(marchio, yPressione, pressione, (W - w) / 2, (W + w) / 2)) yPressione = marchio.bottom();
  }
  g.y0 = std::max(4 * k, yPressione + pressione + 0.2 * k);
  // The legend's column: the widest entry, its stroke and a gap.
  {
    const Platform::FontSalvato salvato(s);
    s.FontName = "Courier New";
    s.FontSize = static_cast<float>(12 * k);
    s.FontBold = false;
    for (const auto& voce : d.legenda) g.colonna = std::max(g.colonna, 1 + s.TextWidth(" " + voce.first) + 0.5 * k);
  }
  g.massimo = std::clamp(g.colonna > 0 ? static_cast<int>(W / g.colonna) : 1, 1, std::max(1, voci));
  colonne = std::clamp(colonne, 1, g.massimo);
  const int righe = voci == 0 ? 0 : (voci + colonne - 1) / colonne;
  // Under the image: the crank-angle scale k cm down, an empty line and the title in
  // bold, 1.5 lines for each row of the legend, then an empty line and the revolution,
  // an empty line and the speed.
  g.sotto = k + riga + 2 * rigaGrassetto + 1.5 * riga * righe + 4 * riga;
  return g;
}

// The type's least scale, and the least image's height and width (cm) that still reads.
constexpr double ScalaMinima = 0.5;
constexpr double ImmagineMinima = 2;

} // namespace

ImpaginazioneDiagramma ImpaginaDiagramma(Platform::Surface& s, const DatiStampaDiagramma& d, const QRectF& marchio) {
  const double H = s.ScaleHeight();
  const double altezzaPropria = H / 2 - 2;
  ImpaginazioneDiagramma imp;
  for (int passo = 0; passo <= 10; ++passo) {
    const double k = 1 - 0.05 * passo;
    const int massimo = Ingombra(s, d, marchio, k, 1, s.ScaleWidth()).massimo;
    for (int colonne = 1; colonne <= massimo; ++colonne) {
      const Ingombro g = Ingombra(s, d, marchio, k, colonne, s.ScaleWidth());
      const double disponibile = H - MargineFondo - g.y0 - g.sotto;
      imp.k = k;
      imp.colonneLegenda = colonne;
      imp.larghezzaColonna = g.colonna;
      imp.posti =
          PostiStampa(s.ScaleWidth(), g.y0, std::min(altezzaPropria, std::max(disponibile, 0.5)), s.DpiX(), s.DpiY());
      if (disponibile >= 0.8 * altezzaPropria) return imp;
    }
  }
  return imp;
}

QSizeF CartaMinimaDiagramma(Platform::Surface& s, const DatiStampaDiagramma& d, QSizeF marchio,
                            double larghezzaPagina) {
  const Platform::FontSalvato salvato(s);
  s.SetScaleMode(Platform::vbCentimeters);
  const double k = ScalaMinima;
  // The width: the logo; the image beside the pressure scale with room for the crank-angle
  // scale's nine labels; the titles and closing lines in the least type.
  double etichetta = 0, larghezza = marchio.width();
  {
    const Platform::FontSalvato tipo(s);
    s.FontName = "Courier New";
    s.FontSize = static_cast<float>(12 * k);
    s.FontBold = false;
    for (const std::string& t : d.etichetteX) etichetta = std::max(etichetta, s.TextWidth(t));
    for (const std::string& t : {d.ciclo, d.regime}) larghezza = std::max(larghezza, s.TextWidth(t));
    s.FontBold = true;
    larghezza = std::max(larghezza, s.TextWidth(d.titoloAngolo));
    s.FontSize = static_cast<float>(24 * k);
    larghezza = std::max(larghezza, s.TextWidth(d.titoloPressione));
  }
  larghezza = std::max(larghezza, 3 + std::max(ImmagineMinima, 8 * (etichetta + 0.1)));
  // The height on a page of the width asked, laid out as there: all but the image in the
  // least type, the legend in as many columns as that width takes, and the least image.
  const double W = std::max(larghezza, larghezzaPagina);
  const QRectF logo = marchio.isEmpty() ? QRectF() : QRectF(QPointF(W - marchio.width(), 0), marchio);
  const int massimo = Ingombra(s, d, logo, k, 1, W).massimo;
  const Ingombro g = Ingombra(s, d, logo, k, massimo, W);
  return QSizeF(larghezza, g.y0 + ImmagineMinima + g.sotto + MargineFondo);
}

void StampaLegenda(Platform::Surface& s, const std::vector<std::pair<std::string, int32_t>>& legenda, int colonne,
                   double larghezzaColonna) {
  colonne = std::max(1, colonne);
  for (size_t i = 0; i < legenda.size(); i += size_t(colonne)) {
    s.Print("", true);
    const double y = s.CurrentY;
    double fondo = y;
    for (size_t c = 0; c < size_t(colonne) && i + c < legenda.size(); ++c) {
      const auto& [nome, colore] = legenda[i + c];
      const double x = static_cast<double>(c) * larghezzaColonna;
      s.Line(x, y, x + 1, y, colore);
      s.CurrentY = y - s.TextHeight(nome) / 2;
      s.Print(" " + nome, true);
      fondo = s.CurrentY;
    }
    s.CurrentX = 0;
    s.CurrentY = fondo;
  }
}

void StampaDiagramma(Platform::Surface& s, const DatiStampaDiagramma& d,
                     const std::function<QRectF(Platform::Surface&)>& marchio) {
  s.SetScaleMode(Platform::vbCentimeters);
  s.SetDrawWidth(1);
  s.SetDrawStyle(Platform::vbSolid);
  s.ForeColor = 0; // the words print in black; the traces and markers in their own colours
  s.FontBold = true;
  s.FontName = "Times New Roman";
  s.FontSize = 28;
  const QRectF logo = marchio ? marchio(s) : QRectF();
  const ImpaginazioneDiagramma imp = ImpaginaDiagramma(s, d, logo);
  const double k = imp.k;
  const PostiStampaDiagramma& p = imp.posti;
  auto corpo = [k](double punti) { return static_cast<float>(punti * k); };
  if (!d.immagine.isNull()) s.StretchImage(d.immagine, p.immagine);
  // The title and the test's name keep to the room left of the logo; a long name keeps
  // both its ends.
  auto nelloSpazio = [&](const std::string& t) {
    const double y = s.CurrentY, h = s.TextHeight("A");
    const double destra = AccantoAlMarchio(logo, y, h, 0, s.ScaleWidth()) ? logo.left() - SpazioMarchio : s.ScaleWidth();
    s.CurrentX = 0;
    s.Print(s.TextInWidth(t, destra), true);
  };
  s.FontSize = corpo(28);
  s.CurrentX = 0;
  s.CurrentY = 0;
  nelloSpazio(d.titolo);
  s.FontSize = corpo(8);
  nelloSpazio(d.nomeProva);
  auto centrato = [&](const std::string& t) {
    s.CurrentX = (s.ScaleWidth() - s.TextWidth(t)) / 2;
    s.Print(t, true);
  };
  s.FontName = "Courier New";
  s.FontSize = corpo(24);
  s.Print("", true);
  {
    const double w = s.TextWidth(d.titoloPressione);
    const double W = s.ScaleWidth();
    if (AccantoAlMarchio(logo, s.CurrentY, s.TextHeight("A"), (W - w) / 2, (W + w) / 2)) s.CurrentY = logo.bottom();
  }
  centrato(d.titoloPressione);
  s.FontSize = corpo(12);
  s.FontBold = false;
  // On an image too short for the pressure scale's labels one under the other, every
  // second one prints (every fourth, ...), the top and bottom ones always.
  size_t ogni = 1;
  while (ogni < 16 && s.TextHeight("0") > static_cast<double>(ogni) * p.altezza / 16) ogni *= 2;
  for (size_t i = 0; i < d.etichetteY.size(); i += ogni) {
    const std::string& t = d.etichetteY[i];
    s.CurrentX = p.x0 - s.TextWidth(t) - 0.5;
    s.CurrentY = p.basso - static_cast<double>(i) * p.altezza / 16 - s.TextHeight(t) / 2;
    s.Print(t, true);
  }
  for (size_t i = 0; i < d.etichetteX.size(); ++i) {
    const std::string& t = d.etichetteX[i];
    s.CurrentX = p.x0 + static_cast<double>(i) * p.larghezza / 8 - s.TextWidth(t) / 2;
    s.CurrentY = p.basso + k;
    s.Print(t, true);
  }
  if (!d.ambiente.empty() && d.plot.height() > 0) {
    const double x = s.CurrentX, y = s.CurrentY;
    const std::string carattere = s.FontName;
    const float corpoPrima = s.FontSize;
    s.ForeColor = d.coloreAmbiente;
    // Placed by its printed size, not the screen's, in the image's pixels: on its line,
    // just above or below it, clear of the traces and marker lines, whole on the plot. In
    // the page's small type, as the test's name; where no place along the line leaves it
    // room, in two lines after its colon, then in smaller type; where nothing does, on its
    // line where the fewest traces cross it. It never leaves its line for a clear place
    // elsewhere: there it would name another pressure.
    s.FontName = "Times New Roman";
    const double cmX = p.larghezza / std::max(1, d.plot.width()), cmY = p.altezza / d.plot.height();
    const float sinistra = static_cast<float>(d.plot.left() + 4), destra = static_cast<float>(d.plot.left() + d.plot.width() - 4);
    const float cima = static_cast<float>(d.plot.top() + 2), fondo = static_cast<float>(d.plot.top() + d.plot.height() - 2);
    constexpr float margine = 2;
    auto lungoLaLinea = [&](const std::vector<std::string>& righe, bool libero) -> std::optional<QPointF> {
      double w = 0;
      for (const std::string& r : righe) w = std::max(w, s.TextWidth(r));
      const float h = static_cast<float>(s.TextHeight(righe.front()) * static_cast<double>(righe.size()) / cmY);
      // The band of the two places by the line: just above it and just below it.
      const float alto = std::max(cima, d.yAmbiente - h - margine), basso = std::min(fondo, d.yAmbiente + h + margine);
      if (libero)
        return PostoDidascaliaLibero(d.yAmbiente, sinistra, destra, static_cast<float>(w / cmX), h, d.tracce,
                                     d.lineeMarcatori, margine, alto, basso);
      return PostoDidascalia(d.yAmbiente, sinistra, destra, static_cast<float>(w / cmX), h, d.tracce, d.lineeMarcatori,
                             margine, alto, basso);
    };
    std::vector<std::vector<std::string>> forme{{d.ambiente}};
    if (const size_t due = d.ambiente.find(": "); due != std::string::npos)
      forme.push_back({d.ambiente.substr(0, due + 1), d.ambiente.substr(due + 2)});
    std::vector<std::string> righe = forme.front();
    std::optional<QPointF> posto;
    for (const float dimensione : {corpo(8), corpo(7), corpo(6)}) {
      s.FontSize = dimensione;
      for (const auto& forma : forme)
        if ((posto = lungoLaLinea(forma, true))) {
          righe = forma;
          break;
        }
      if (posto) break;
    }
    if (!posto) {
      s.FontSize = corpo(8);
      posto = lungoLaLinea(righe, false);
    }
    s.CurrentY = p.y0 + (posto->y() - d.plot.top()) * cmY;
    for (const std::string& r : righe) {
      s.CurrentX = p.x0 + (posto->x() - d.plot.left()) * cmX;
      s.Print(r, true);
    }
    s.FontName = carattere;
    s.FontSize = corpoPrima;
    s.ForeColor = 0;
    s.CurrentX = x;
    s.CurrentY = y;
  }
  s.FontBold = true;
  s.Print("", true);
  centrato(d.titoloAngolo);
  s.FontBold = false;
  StampaLegenda(s, d.legenda, imp.colonneLegenda, imp.larghezzaColonna);
  s.Print("", true);
  s.Print(d.ciclo, true);
  s.Print("", true);
  s.Print(d.regime, true);
  // The markers' names under the image, each where its label stands on screen.
  // The page's font is wider than the screen's: names of close markers (an opening and
  // a closing a few degrees apart) are set apart on each of the two lines.
  const int32_t colore = s.ForeColor;
  const double larghezzaPlot = std::max(1, d.plot.width());
  for (const bool puntoMorto : {false, true}) {
    std::vector<const MarcatoreStampa*> riga;
    std::vector<float> sinistre, larghezze;
    for (const MarcatoreStampa& m : d.marcatori)
      if (m.puntoMorto == puntoMorto) {
        riga.push_back(&m);
        sinistre.push_back(static_cast<float>(p.x0 + (m.sinistra - d.plot.left()) / larghezzaPlot * p.larghezza));
        larghezze.push_back(static_cast<float>(s.TextWidth(m.testo)));
      }
    const std::vector<float> posti =
        SpaziaEtichette(sinistre, larghezze, 0.15f, 0.0f, static_cast<float>(s.ScaleWidth()));
    for (size_t i = 0; i < riga.size(); ++i) {
      s.ForeColor = riga[i]->colore;
      s.CurrentX = posti[i];
      s.CurrentY = p.basso + s.TextHeight(riga[i]->testo) / (puntoMorto ? 1 : 4);
      s.Print(riga[i]->testo, true);
    }
  }
  s.ForeColor = colore;
}

} // namespace Prest
