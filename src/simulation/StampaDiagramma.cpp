#include "simulation/StampaDiagramma.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "simulation/DiagrammaSimulazione.h"

namespace Prest {

PostiStampaDiagramma PostiStampa(double scalaLarghezzaCm, double scalaAltezzaCm, double dpiX, double dpiY) {
  PostiStampaDiagramma p;
  // The image keeps 1 cm free on its right and takes half the page's height less 2 cm.
  p.larghezza = scalaLarghezzaCm - 3;
  p.altezza = scalaAltezzaCm / 2 - 2;
  p.basso = p.y0 + p.altezza;
  auto pixel = [](double cm, double dpi) { return std::round(cm / 2.54 * dpi); };
  p.immagine = QRectF(pixel(p.x0, dpiX), pixel(p.y0, dpiY), pixel(p.larghezza, dpiX), pixel(p.altezza, dpiY));
  return p;
}

void StampaLegenda(Platform::Surface& s, const std::vector<std::pair<std::string, int32_t>>& legenda) {
  for (const auto& [nome, colore] : legenda) {
    s.Print("", true);
    const double y = s.CurrentY;
    s.Line(0, y, 1, y, colore);
    s.CurrentY = y - s.TextHeight(nome) / 2;
    s.Print(" " + nome, true);
  }
}

void StampaDiagramma(Platform::Surface& s, const DatiStampaDiagramma& d,
                     const std::function<void(Platform::Surface&)>& marchio) {
  s.SetScaleMode(Platform::vbCentimeters);
  s.SetDrawWidth(1);
  s.SetDrawStyle(Platform::vbSolid);
  s.ForeColor = 0; // the words print in black; the traces and markers in their own colours
  s.FontBold = true;
  s.FontName = "Times New Roman";
  s.FontSize = 28;
  if (marchio) marchio(s);
  const PostiStampaDiagramma p = PostiStampa(s.ScaleWidth(), s.ScaleHeight(), s.DpiX(), s.DpiY());
  if (!d.immagine.isNull()) s.StretchImage(d.immagine, p.immagine);
  s.CurrentX = 0;
  s.CurrentY = 0;
  s.Print(d.titolo, true);
  s.FontSize = 8;
  // A long name keeps both its ends on the paper.
  s.Print(s.TextInWidth(d.nomeProva, s.ScaleWidth() - s.CurrentX), true);
  auto centrato = [&](const std::string& t) {
    s.CurrentX = (s.ScaleWidth() - s.TextWidth(t)) / 2;
    s.Print(t, true);
  };
  s.FontName = "Courier New";
  s.FontSize = 24;
  s.Print("", true);
  centrato(d.titoloPressione);
  s.FontSize = 12;
  s.FontBold = false;
  for (size_t i = 0; i < d.etichetteY.size(); ++i) {
    const std::string& t = d.etichetteY[i];
    s.CurrentX = p.x0 - s.TextWidth(t) - 0.5;
    s.CurrentY = p.basso - static_cast<double>(i) * p.altezza / 16 - s.TextHeight(t) / 2;
    s.Print(t, true);
  }
  for (size_t i = 0; i < d.etichetteX.size(); ++i) {
    const std::string& t = d.etichetteX[i];
    s.CurrentX = p.x0 + static_cast<double>(i) * p.larghezza / 8 - s.TextWidth(t) / 2;
    s.CurrentY = p.basso + 1;
    s.Print(t, true);
  }
  if (!d.ambiente.empty() && d.plot.height() > 0) {
    const double x = s.CurrentX, y = s.CurrentY;
    const std::string carattere = s.FontName;
    const float corpo = s.FontSize;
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
    for (const float dimensione : {8.0f, 7.0f, 6.0f}) {
      s.FontSize = dimensione;
      for (const auto& forma : forme)
        if ((posto = lungoLaLinea(forma, true))) {
          righe = forma;
          break;
        }
      if (posto) break;
    }
    if (!posto) {
      s.FontSize = 8;
      posto = lungoLaLinea(righe, false);
    }
    s.CurrentY = p.y0 + (posto->y() - d.plot.top()) * cmY;
    for (const std::string& r : righe) {
      s.CurrentX = p.x0 + (posto->x() - d.plot.left()) * cmX;
      s.Print(r, true);
    }
    s.FontName = carattere;
    s.FontSize = corpo;
    s.ForeColor = 0;
    s.CurrentX = x;
    s.CurrentY = y;
  }
  s.FontBold = true;
  s.Print("", true);
  centrato(d.titoloAngolo);
  s.FontBold = false;
  StampaLegenda(s, d.legenda);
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
