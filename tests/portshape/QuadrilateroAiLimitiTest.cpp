// The quadrilateral's schematic with its far side at the ends its boxes take (d3 or d4 at
// the greatest its hint shows, the other 0, on a port 10 mm high), in every mirror state, on the shape dialog
// reached from the main window's developed view: no corner marker or side of the outline is
// drawn past the base or the top edge.
#include <QCheckBox>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

#include "../portlayout/StradeSviluppo.h"
#include "core/CasellaNumerica.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "portshape/AREE_MENULUCI.h"
#include "project/Prove.h"

namespace {

class QuadrilateroAiLimiti : public StradeSviluppo {
protected:
  static void Digita(QLineEdit* c, const std::string& testo) {
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Backspace);
    QTest::keyClicks(c, QString::fromLatin1(testo.c_str()));
  }
  // The greatest end of the range the status bar shows with the pointer over the box.
  static std::string Massimo(AREE_MENULUCI& d, QWidget* box) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(box, &e);
    const QString hint = d.Pannelli[0]->text();
    const qsizetype a = hint.indexOf("; "), b = hint.indexOf(']');
    EXPECT_TRUE(a > 0 && b > a) << hint.toStdString();
    return Platform::ToLatin1(hint.mid(a + 2, b - a - 2));
  }
};

TEST_F(QuadrilateroAiLimiti, TheFarSidesMarkersStayWithinTheEdges) {
  VistaSviluppata([&](AREE_FRMSVIL& v) {
    TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
      ShellTest::Clicca(d.CmdForma[3]);
      // A port lower than the 15 mm an inset takes (d3 and d4 reach the whole side), narrow
      // enough to be drawn in its proportions.
      Digita(d.TxtDati[0], "20");
      Digita(d.TxtDati[1], "10");
      Digita(d.TxtDati[6], "0");
      Digita(d.TxtDati[7], "0");
      for (int specchi = 0; specchi < 4; ++specchi)
        for (int estremo : {8, 9}) { // d3 at its end, d4 0; then d4 at its end, d3 0
          const bool h = specchi & 1, vert = specchi & 2;
          SCOPED_TRACE("d" + std::to_string(estremo - 5) + " at its end, mirrors " + std::to_string(specchi));
          if (d.ChkSpecchioH[2]->isChecked() != h) ShellTest::Clicca(d.ChkSpecchioH[2]);
          if (d.ChkSpecchioV[1]->isChecked() != vert) ShellTest::Clicca(d.ChkSpecchioV[1]);
          const int zero = estremo == 8 ? 9 : 8;
          Digita(d.TxtDati[size_t(zero)], "0");
          Digita(d.TxtDati[size_t(estremo)], Massimo(d, d.TxtDati[size_t(estremo)]));
          ASSERT_NE(Platform::ToLatin1(d.TxtDati[size_t(estremo)]->text()), "0");

          const auto& s = d.PicAnteprima[3]->Surface();
          const AnteprimaForma::Elemento& r = d.Schemi[3]["Traccia_Rettangolare3"];
          const double cima = s.ToDeviceY(r.Top), fondo = s.ToDeviceY(r.Top + r.Height);
          const double sinistra = s.ToDeviceX(r.Left) - 40, destra = s.ToDeviceX(r.Left + r.Width) + 40;
          const QImage img = s.Image();
          int fuori = 0, dentro = 0;
          for (int y = 0; y < img.height(); ++y)
            for (int x = int(sinistra); x < int(destra) && x < img.width(); ++x) {
              const QRgb c = img.pixel(x, y);
              if (!(qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110)) continue; // the exhaust's red
              (y < cima - 2 || y > fondo + 2 ? fuori : dentro) += 1;
            }
          EXPECT_GT(dentro, 0) << "the outline is drawn";
          EXPECT_EQ(fuori, 0) << "outline pixels above the top or below the base of the port";
        }
      d.close();
    });
    CliccaLuce(v, LuceScaricoPrincipale);
  });
}

} // namespace
