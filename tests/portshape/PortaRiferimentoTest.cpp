// The shape dialog on a reference engine: the main exhaust of porta125.zrv given the
// general quadrilateral mirrored both ways, stored, and shown again at the next opening.
// With ZARVEL_SCREENSHOT set the dialog is saved there as a PNG.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/CasellaNumerica.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "portshape/AREE_MENULUCI.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

// The English source of a language section, text n at element n.
void CaricaSezione(const char* nome, LOADTXT2::Sezione& testi) {
  QFile f(TestSupport::SourceDir() + "/data/lang/" + nome + ".txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString tutto = utf8(f.readAll());
  testi = {""};
  for (QString riga : tutto.split('\n')) {
    const qsizetype barra = riga.indexOf('|');
    if (riga.startsWith('#') || barra < 0) continue;
    testi.push_back(Platform::ToLatin1(riga.mid(barra + 1).trimmed()));
  }
}

// True when a pixel within one of (x, y) twips has the colour.
bool Colore(const Platform::ImageSurface& s, float x, float y, int32_t colore) {
  const int px = int(x / 15), py = int(y / 15);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (s.PixelAt(px + dx, py + dy) == colore) return true;
  return false;
}

} // namespace

TEST(PortShapeReferenceEngine, MainExhaustQuadrilateralMirroredBothWays) {
  CaricaSezione("FrmConfLuci", LOADTXT2::FrmConfLuci);
  CaricaSezione("Common", LOADTXT2::Common);
  CaricaSezione("StatusBar", LOADTXT2::StatusBar);
  CaricaSezione("Tab", LOADTXT2::Tab);
  CaricaSezione("DiagrammaDistribuzione", LOADTXT2::DiagrammaDistribuzione);
  CaricaSezione("MsgBox", LOADTXT2::MsgBox);
  TestSupport::ScriptedMessages messaggi;
  std::string cartella = Platform::ToLatin1(TestSupport::SourceDir() + "/bench/motori");
  std::string nome = "porta125.zrv";
  LUCI::ApriProva(cartella, nome);
  ASSERT_TRUE(messaggi.Shown().empty());
  auto& luci = Generale::Prove[size_t(Generale::ProvaCorrente)].Luci;
  DatiLuce& scarico = luci[LuceScaricoPrincipale];
  ASSERT_EQ(scarico.Presente, -1);
  // What a click on the exhaust leaves for the dialog.
  for (auto& l : luci) l.Lato.clear();
  scarico.Lato = scarico.Traversino ? "SX" : "C";

  AnteprimaForma::Scostamenti atteso;
  TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
    d.CmdForma[3]->click();
    d.ChkSpecchioH[2]->click();
    d.ChkSpecchioV[1]->click();
    // The drawing is the layout function's, on the box values, in the exhaust's colour.
    const AnteprimaForma::Caselle v = ProgettoLuce::Lunghezze(d.Maschera(), 1);
    AnteprimaForma::Schema schema = AnteprimaForma::SchemaIniziale(4, AnteprimaForma::MisuraFissa(90, 195));
    ASSERT_TRUE(AnteprimaForma::AnteprimaQuadrilatero(v[0], v[1], v[6], v[7], v[8], v[9], true, true, schema, atteso));
    const auto& pic = d.PicAnteprima[3]->Surface();
    EXPECT_EQ(d.ColoreContorno, scarico.Colore);
    for (const char* lato : {"Forma3(0)", "Forma3(1)"}) {
      const AnteprimaForma::Elemento& e = schema[lato];
      EXPECT_NEAR(d.Schemi[3][lato].X1, e.X1, 1e-3);
      EXPECT_NEAR(d.Schemi[3][lato].Y2, e.Y2, 1e-3);
      EXPECT_TRUE(Colore(pic, e.X1, e.Y1, scarico.Colore)) << lato;
      EXPECT_TRUE(Colore(pic, e.X2, e.Y2, scarico.Colore)) << lato;
      EXPECT_TRUE(Colore(pic, (e.X1 + e.X2) / 2, (e.Y1 + e.Y2) / 2, scarico.Colore)) << lato;
    }
    if (const char* file = std::getenv("ZARVEL_SCREENSHOT")) d.grab().save(QString::fromLocal8Bit(file));
    d.CmdOK->click();
  });
  EXPECT_EQ(AREE_MENULUCI::Apri(), AREE_MENULUCI::Memorizzato);
  EXPECT_EQ(scarico.Forma, FormaQuadrilatero);
  EXPECT_EQ(scarico.SpecchioOrizzontale, -1);
  EXPECT_EQ(scarico.SpecchioVerticale, -1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(scarico.ScostamentiX[size_t(k + 1)], atteso.X[size_t(k)]);
    EXPECT_FLOAT_EQ(scarico.ScostamentiY[size_t(k + 1)], atteso.Y[size_t(k)]);
  }

  // The next opening starts cleared and shows the stored values on the template's click.
  scarico.Quote(3) = 4.5f;
  TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
    EXPECT_FALSE(d.ChkSpecchioH[2]->isChecked());
    d.CmdForma[3]->click();
    EXPECT_EQ(Platform::ToLatin1(d.TxtDati[8]->text()), "4.5");
    EXPECT_EQ(Platform::ToLatin1(d.TxtDati[0]->text()),
              Generale::FormattaNumero(double(scarico.Larghezza), Generale::FormatoUnita[Generale::UnitaLunghezza]));
    d.close();
  });
  EXPECT_EQ(AREE_MENULUCI::Apri(), AREE_MENULUCI::Chiuso);
}
