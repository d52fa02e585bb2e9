// The data pages on a reference engine: each shows the engine's stored values.
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "EntryTestSupport.h"
#include "TestSupport.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "entry/FRMINS_ALIMENTAZIONE.h"
#include "entry/FRMINS_COMBUSTIONE.h"
#include "entry/FRMINS_LAMELLE.h"
#include "entry/FRMINS_MANOV.h"
#include "project/ProjectFile.h"

namespace {

// Opens the reed-valve reference engine, then builds each data page in its own block and checks
// that a field shows the stored value in the page's number format; each block ends by destroying
// its page before the next one is built.
TEST(ReferencePages, ShowTheStoredEngine) {
  // Resets the shared state first, so values left by an earlier test cannot show through the
  // pages.
  EntryTest::AzzeraStato();
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir()) + "/bench/motori", nome = "lamelle125.zrv";
  TestSupport::UseProgramFolder();
  LUCI::ApriProva(cartella, nome);
  // Every check below reads test 1, so the open must leave FileCaricato at -1 before any page is
  // built.
  ASSERT_EQ(Generale::FileCaricato, -1);
  // ZARVEL_SCREENSHOTS names a folder to keep pictures of the pages for a person to look at.
  const char* dir = std::getenv("ZARVEL_SCREENSHOTS");
  // Texts are loaded only when pictures are kept; the checks compare numbers alone.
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
    // The stored flag counts -1 as set, so the option is checked only when it holds -1.
    EXPECT_EQ(p.OptAspLamellare[0]->isChecked(), d.Lamelle.AspirazioneLamellare == -1);
    foto(p, "reed-lamelle125.png");
  }
  {
    FRMINS_ALIMENTAZIONE p;
    p.show();
    // The stored values, not the page's defaults for an empty record.
    const std::string& pl = Generale::FormatoUnita[Generale::UnitaLunghezza];
    ASSERT_GT(d.Alimentazione.DiametroVenturi, 0);
    EXPECT_EQ(p.TxtDatiAlimentazione[0]->text().toStdString(),
              Generale::FormattaNumero(d.Alimentazione.DiametroVenturi, pl));
    EXPECT_EQ(p.TxtDatiAlimentazione[1]->text().toStdString(),
              Generale::FormattaNumero(d.Alimentazione.LunghezzaCondottoAspirazione, pl));
    foto(p, "intake-lamelle125.png");
  }
  {
    FRMINS_COMBUSTIONE p;
    p.show();
    const std::string& pa = Generale::FormatoUnita[Generale::UnitaAdimensionale];
    // With a positive ratio, a match cannot come from a record the page would show as empty.
    ASSERT_GT(d.Combustione.RapportoAriaBenzina, 0);
    EXPECT_EQ(p.TxtDatiCombustione[0]->text().toStdString(),
              Generale::FormattaNumero(d.Combustione.RapportoCompressione, pa));
    EXPECT_EQ(p.TxtDatiCombustione[2]->text().toStdString(),
              Generale::FormattaNumero(d.Combustione.RapportoAriaBenzina, pa));
    foto(p, "combustion-lamelle125.png");
  }
}

} // namespace
