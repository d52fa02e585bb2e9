#include "report/CartaMinima.h"

#include <QPageLayout>
#include <QPrinter>
#include <cmath>

#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/SurfacePrinter.h"
#include "platform/Text.h"
#include "report/Stampante.h"

namespace Grafici {

bool CartaContiene(AreaStampabile carta, QSizeF minima) {
  constexpr double margine = 1e-3;
  return minima.width() <= carta.Larghezza + margine && minima.height() <= carta.Altezza + margine;
}

std::string MessaggioCartaPiccola(const std::string& carta, AreaStampabile area, QSizeF minima) {
  namespace L = LOADTXT2;
  // Rounded up, so that the paper named as enough is.
  auto su = [](double cm) { return TestoLimite(std::ceil(cm * 100 - 1e-6) / 100); };
  return L::Testo(L::MsgBox, 124) + "\n" + carta + ": " + L::Testo(L::MsgBox, 90) + " " + TestoLimite(area.Larghezza) +
         " x " + TestoLimite(area.Altezza) + " cm.\n" + L::Testo(L::MsgBox, 125) + ": " + su(minima.width()) + " x " +
         su(minima.height()) + " cm.";
}

std::string NomeCartaStampante() {
  const QPageLayout l = Stampante().pageLayout();
  const std::string verso = LOADTXT2::Testo(LOADTXT2::MsgBox, l.orientation() == QPageLayout::Landscape ? 127 : 126);
  return Platform::ToLatin1(l.pageSize().name()) + " " + verso;
}

bool CartaBasta(const MisuraMinima& minima, int risoluzione) {
  if (!minima) return true;
  const auto area = AreaStampabileStampante();
  if (!area) return true; // the job itself reports a printer it cannot reach
  QSizeF serve;
  {
    // Measured in the printer's own fonts; a surface that draws nothing begins no document.
    Platform::PrinterSurface misura(Stampante(), risoluzione);
    misura.SetScaleMode(Platform::vbCentimeters);
    serve = minima(misura);
  }
  if (CartaContiene(*area, serve)) return true;
  Platform::MsgBox(MessaggioCartaPiccola(NomeCartaStampante(), *area, serve), Platform::vbExclamation);
  return false;
}

} // namespace Grafici
