// Four tests named as their files usually are, one long word alike but for its end, their
// curves tabled from the graph window's Tables > Displayed quantities and printed from
// the table window: every test's figures print on the page, under a header naming it.
#include <QTest>
#include <gtest/gtest.h>

#include "../tables/TabelleStampateSupport.h"
#include "MotoriRiferimento.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "graphs/CURVE.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "project/AbilitaMenu.h"
#include "project/Caricatori.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/Prove.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"
#include "tables/FRMTAB.h"

namespace {
// Adds nothing to ShellTest::Fixture; its cartella supplies the folder the four test files and the
// PDF are placed in.
struct ShellTabellaNomiLunghi : ShellTest::Fixture {};
} // namespace

TEST_F(ShellTabellaNomiLunghi, FourVariantsOfOneNamePrintEveryTestsFiguresUnderItsHeader) {
  const std::vector<QString> nomi = {
      QStringLiteral("kart125_exhaust_variant_A"), QStringLiteral("kart125_exhaust_variant_B"),
      QStringLiteral("kart125_exhaust_variant_C"), QStringLiteral("kart125_exhaust_variant_D")};
  // Slot t is k + 1, and k % 3 cycles the three reference engines, so tests 1 to 4 get engines 0,
  // 1, 2, 0; only the names tell tests 1 and 4 apart.
  for (size_t k = 0; k < nomi.size(); ++k) {
    const size_t t = k + 1;
    Banco::CreaMotore(int(k % 3), Generale::Prove[t]);
    LUCI::DistanzeProva(int16_t(t)) = Banco::DistanzeMotore(int(k % 3));
    Generale::Prove[t].NomeProva = Platform::ToLatin1(nomi[k]);
    Generale::Prove[t].NomeFile = Platform::ToLatin1(nomi[k] + QStringLiteral(".zrv"));
    LoadSaveFile::PercorsoProva[t] = Platform::PathFromQString(cartella->dir.filePath(nomi[k] + ".zrv"));
  }
  // Test 4, the last slot filled, is made current before the tests are reloaded.
  Generale::ProvaCorrente = 4;
  LUCI::RicaricaProve();
  Generale::ImpostaColoriOriginari();
  FRMMENU m;
  Generale::AbilitaMenu();
  CURVE grafici(&m);
  grafici.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grafici));

  const QString pdf = cartella->dir.filePath(QStringLiteral("tabella.pdf"));
  Grafici::StampaSuFilePdf(pdf);
  int righe = 0;
  QString titolo0, unita;
  // Registered before the trigger below, which blocks while the table window is open; righe leaves
  // out the grid's fixed header rows.
  TestSupport::QuandoAperta<FRMTAB>([&](FRMTAB& w) {
    const Tabelle::DatiGriglia& d = w.Griglia->Dati();
    righe = d.Rows() - d.FixedRows;
    titolo0 = Platform::ShownText(d.TextMatrix(0, 0));
    unita = Platform::ShownText(d.TextMatrix(1, 1));
    ShellTest::Clicca(w.CommandStampa);
    w.close();
  });
  grafici.TabelleItem[1]->trigger();
  // Switched back only after the table window has printed, since that print had to go to the PDF
  // file.
  Grafici::StampaSuStampanteDiSistema();
  // righe stays 0 until the handler has read the grid, so a non-zero value shows the window ran.
  ASSERT_TRUE(TestSupport::AttendiChe([&] { return righe > 0; }, "the table window to print"));
  ASSERT_TRUE(TestSupport::PdfIntegro(pdf, 0));
  const std::vector<int> contate = TabelleStampate::FigureSottoLeIntestazioni(
      TabelleStampate::PaginePdf(pdf), TabelleStampate::TabellaAttesa{nomi, titolo0, unita, {}});
  // contate is indexed by test slot 1 to 4, hence nomi[t - 1].
  for (size_t t = 1; t <= nomi.size(); ++t)
    EXPECT_EQ(contate[t], righe) << "figures printed under the header of " << nomi[t - 1].toStdString();
}
