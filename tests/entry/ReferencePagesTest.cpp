// The data pages on a reference engine: each shows the engine's stored values.
#include <gtest/gtest.h>

#include "EntryTestSupport.h"
#include "TestSupport.h"
#include "core/GeneraleNumeri.h"
#include "entry/FRMINS_ALIMENTAZIONE.h"
#include "entry/FRMINS_COMBUSTIONE.h"
#include "entry/FRMINS_LAMELLE.h"
#include "entry/FRMINS_MANOV.h"
#include "project/ProjectFile.h"

namespace {

TEST(ReferencePages, ShowTheStoredEngine) {
  EntryTest::AzzeraStato();
  std::string cartella = TestSupport::SourceDir().toStdString() + "/bench/motori", nome = "lamelle125.zrv";
  TestSupport::UseProgramFolder();
  LUCI::ApriProva(cartella, nome);
  ASSERT_EQ(Generale::FileCaricato, -1);
  // ZARVEL_SCREENSHOTS names a folder to keep pictures of the pages for a person to look at.
  const char* dir = std::getenv("ZARVEL_SCREENSHOTS");
  if (dir) LOADTXT2::CaricaLingua();
  const DatiProva& d = Generale::Prove[1];
  auto foto = [dir](QWidget& w, const char* nome) {
    if (dir) w.grab().save(QString(dir) + "/" + nome);
  };
  {
    FRMINS_MANOV p;
    p.show();
    EXPECT_EQ(p.TxtDati[0]->text().toStdString(), Generale::FormattaNumero(d.Manovellismo.Alesaggio, "##0.0##"));
    foto(p, "crank-lamelle125.png");
  }
  {
    FRMINS_LAMELLE p;
    p.show();
    EXPECT_EQ(p.OptAspLamellare[0]->isChecked(), d.Lamelle.AspirazioneLamellare == -1);
    foto(p, "reed-lamelle125.png");
  }
  {
    FRMINS_ALIMENTAZIONE p;
    p.show();
    EXPECT_FALSE(p.TxtDatiAlimentazione[0]->text().isEmpty());
    foto(p, "intake-lamelle125.png");
  }
  {
    FRMINS_COMBUSTIONE p;
    p.show();
    EXPECT_FALSE(p.TxtDatiCombustione[2]->text().isEmpty());
    foto(p, "combustion-lamelle125.png");
  }
}

} // namespace
