#include "report/CartaMinima.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/SurfacePrinter.h"
#include "platform/Text.h"
#include "report/Stampante.h"

namespace Grafici {

namespace {
// A page holds a need it reaches to within rounding: the printouts lay out by the same sums.
constexpr double Arrotondamento = 1e-9;
// More than a page can differ from its paper: half a point of the paper's size, and a dot
// at each edge.
constexpr double ScartoPagina = 0.05;
// The next hundredth up, as a message names a measure (one already on a hundredth stays).
double PerEccesso(double cm) { return std::ceil(cm * 100 - 1e-6) / 100; }
} // namespace

AreaStampabile AreaStampataSu(const QPrinter& p, int risoluzione, AreaStampabile carta) {
  const QMarginsF m = p.pageLayout().margins(QPageLayout::Millimeter);
  const QPageSize formato(
      QSizeF(carta.Larghezza * 10 + m.left() + m.right(), carta.Altezza * 10 + m.top() + m.bottom()),
      QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  const QPageLayout l(formato, QPageLayout::Portrait, m, QPageLayout::Millimeter);
  const int dpi = risoluzione > 0 ? risoluzione : p.resolution();
  const QRect r = l.paintRectPixels(dpi);
  return {r.width() * 2.54 / dpi, r.height() * 2.54 / dpi};
}

bool CartaBastaPer(const MisuraMinima& minima, Platform::Surface& s, AreaStampabile pagina) {
  const QSizeF serve = minima(s, pagina.Larghezza);
  return serve.width() <= pagina.Larghezza + Arrotondamento && serve.height() <= pagina.Altezza + Arrotondamento;
}

QSizeF CartaMinimaNominata(const MisuraMinima& minima, Platform::Surface& s, const AreaStampata& stampata,
                           double almeno) {
  // The least hundredth whose page reaches `serve`: a page is a few dots more or less than
  // its paper, so the search starts a little below (a larger paper never gives a smaller page).
  auto minimo = [](double serve, const std::function<double(double)>& pagina) {
    double cm = PerEccesso(std::max(0.01, serve - ScartoPagina));
    for (int i = 0; i < 100 && pagina(cm) + Arrotondamento < serve; ++i) cm = PerEccesso(cm + 0.01);
    return cm;
  };
  const double larghezza = minimo(std::max(minima(s, 0).width(), almeno), [&](double w) {
    return stampata({w, 1}).Larghezza;
  });
  const double pagina = stampata({larghezza, 1}).Larghezza;
  return QSizeF(larghezza, minimo(minima(s, pagina).height(), [&](double h) {
                  return stampata({larghezza, h}).Altezza;
                }));
}

std::string MessaggioCartaPiccola(const std::string& carta, AreaStampabile area, QSizeF minima) {
  namespace L = LOADTXT2;
  // Rounded up, so that the paper named as enough is.
  auto su = [](double cm) { return TestoLimite(PerEccesso(cm)); };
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
  QSizeF nominata;
  {
    // Measured in the printer's own fonts, against the page the job will lay out on; a
    // surface that draws nothing begins no document.
    Platform::PrinterSurface misura(Stampante(), risoluzione);
    misura.SetScaleMode(Platform::vbCentimeters);
    const AreaStampabile pagina{misura.ScaleWidth(), misura.ScaleHeight()};
    if (CartaBastaPer(minima, misura, pagina)) return true;
    const AreaStampata stampata = [risoluzione](AreaStampabile carta) {
      return AreaStampataSu(Stampante(), risoluzione, carta);
    };
    nominata = CartaMinimaNominata(minima, misura, stampata);
    // A page as large as the least paper's may yet need more at its own width (more columns
    // side by side, a taller header): the least paper is then one at least as wide as it.
    if (pagina.Larghezza + Arrotondamento >= stampata({nominata.width(), nominata.height()}).Larghezza &&
        pagina.Altezza + Arrotondamento >= stampata({nominata.width(), nominata.height()}).Altezza)
      nominata = CartaMinimaNominata(minima, misura, stampata, pagina.Larghezza);
  }
  Platform::MsgBox(MessaggioCartaPiccola(NomeCartaStampante(), *area, nominata), Platform::vbExclamation);
  return false;
}

} // namespace Grafici
