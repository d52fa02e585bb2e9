#include "simulation/StampaDiagramma.h"

#include <algorithm>
#include <cmath>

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
  s.Print(d.nomeProva, true);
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
    s.ForeColor = d.coloreAmbiente;
    // Where it stands on screen, clear of the traces; whole on the plot.
    const double fine = p.x0 + p.larghezza - s.TextWidth(d.ambiente) - 0.2;
    s.CurrentX = d.xAmbiente < 0 || d.plot.width() <= 0
                     ? fine
                     : std::min(fine, p.x0 + (d.xAmbiente - d.plot.left()) / d.plot.width() * p.larghezza);
    const double linea = p.y0 + (d.yAmbiente - d.plot.top()) / d.plot.height() * p.altezza;
    s.CurrentY = d.ambienteSotto ? linea : linea - s.TextHeight(d.ambiente);
    s.Print(d.ambiente);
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
