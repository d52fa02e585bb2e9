// Tests named beyond Latin-1 (in Cyrillic and in Japanese) in every printout the program
// has, each printed through its window's own command and read back from its PDF: a name
// is printed whole wherever the printout names a test, and no page holds a '?' where a
// character was, a mark, a replacement character or a name's bytes read as Latin-1.
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "MotoriRiferimento.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "graphs/CURVE.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "project/AbilitaMenu.h"
#include "project/Caricatori.h"
#include "project/OptionsFile.h"
#include "project/LoadSaveFile.h"
#include "project/Prove.h"
#include "report/FRMREPORT.h"
#include "report/PREVIEW.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"
#include "tables/AREE_TABALTEZZE.h"
#include "tables/FRMTAB.h"
#include "timing/FRMDISTR.h"

namespace {

// Two-word names as a user gives them, and their files' real names.
const QString Cirillico[] = {
    QStringLiteral("\u0418\u0441\u043f\u044b\u0442\u0430\u043d\u0438\u0435 \u0434\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044f"),
    QStringLiteral("\u0412\u0442\u043e\u0440\u043e\u0435 \u0438\u0441\u043f\u044b\u0442\u0430\u043d\u0438\u0435"),
    QStringLiteral("\u0422\u0440\u0435\u0442\u0438\u0439 \u0432\u0430\u0440\u0438\u0430\u043d\u0442")};
const QString Giapponese[] = {QStringLiteral("\u8a66\u9a13 \u30a8\u30f3\u30b8\u30f3"),
                              QStringLiteral("\u7b2c\u4e8c \u8a66\u9a13"),
                              QStringLiteral("\u7b2c\u4e09 \u6848")};

struct ShellNomiStampati : ShellTest::Fixture {
  // The three reference engines loaded together, each saved under a name of `nomi`: the
  // record holds the name's Latin-1 rendering, the real path stays beside it.
  void Carica(const QString (&nomi)[3]) {
    for (int k = 0; k < 3; ++k) {
      const auto t = size_t(k + 1);
      Banco::CreaMotore(k, Generale::Prove[t]);
      LUCI::DistanzeProva(int16_t(t)) = Banco::DistanzeMotore(k);
      Generale::Prove[t].NomeFile = Platform::ToLatin1(nomi[k] + ".zrv");
      Generale::Prove[t].NomeProva = Platform::ToLatin1(nomi[k]);
      LoadSaveFile::PercorsoProva[t] = Platform::PathFromQString(cartella->dir.filePath(nomi[k] + ".zrv"));
    }
    Generale::ProvaCorrente = 3;
    LUCI::RicaricaProve();
    Generale::ImpostaColoriOriginari();
  }
  QString Pdf(const QString& nome) const { return cartella->dir.filePath(nome + ".pdf"); }
  // Prints to the PDF file named by running `stampa`; its text, every page.
  QString Stampa(const QString& nome, const std::function<void()>& stampa) {
    Grafici::StampaSuFilePdf(Pdf(nome));
    stampa();
    Grafici::StampaSuStampanteDiSistema();
    EXPECT_TRUE(TestSupport::PdfIntegro(Pdf(nome), 0)) << nome.toStdString();
    return TestSupport::TestoPdf(Pdf(nome));
  }
};

// What no page may hold: a '?' where a character was, a mark, a replacement character, or
// the UTF-8 bytes of a Cyrillic or Japanese name read as Latin-1.
void NessunNomeGuasto(const QString& testo, const std::string& dove) {
  for (const QChar c : {QChar(u'?'), QChar(0x0E), QChar(0x0F), QChar(0xFFFD), QChar(0xD0), QChar(0xD1), QChar(0xE3),
                        QChar(0xE5), QChar(0xE6), QChar(0xE7), QChar(0xE8), QChar(0xE9)})
    EXPECT_FALSE(testo.contains(c)) << dove << ": U+" << std::hex << int(c.unicode()) << "\n" << testo.toStdString();
}

} // namespace

// Cyrillic and Japanese names through every printout: the tables (curves of the three
// tests, the crank table, port heights and areas), the graph page of three tests and of
// one, the page layout's printout, every tab of the report and the timing diagram. The
// simulation diagram's printout names its test so too (FrmPrestazioniTest).
TEST_F(ShellNomiStampati, EveryPrintoutNamesTestsWholeInAnyScript) {
  // The test command installs a Japanese font beside the Cyrillic ones (a machine without
  // one prints a Japanese name as blank boxes, which hold no text for the PDF reader).
  struct Caso {
    const QString (*nomi)[3];
    bool leggibili;
  } casi[] = {{&Cirillico, true}, {&Giapponese, true}};
  for (const Caso& caso : casi) {
    const auto* nomi = caso.nomi;
    SCOPED_TRACE((*nomi)[0].toStdString());
    ShellTest::StatoIniziale();
    Carica(*nomi);
    FRMMENU m;
    Generale::AbilitaMenu();
    CURVE grafici(&m);
    grafici.resize(1280, 900);
    grafici.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grafici));
    TestSupport::ScriptedMessages msgs;

    // The curves of the three tests: each heads its column and names its file.
    QString t = Stampa(QStringLiteral("tabella"), [&] {
      ShellTest::QuandoApertaPoiChiudi<FRMTAB>([](FRMTAB& w) { ShellTest::Clicca(w.CommandStampa); });
      grafici.TabelleItem[1]->trigger();
    });
    NessunNomeGuasto(t, "curve table");
    for (const QString& n : *nomi) {
      EXPECT_EQ(t.contains(n), caso.leggibili) << "curve table: " << n.toStdString() << "\n" << t.toStdString();
      EXPECT_EQ(t.contains(n + ".zrv"), caso.leggibili) << "curve table's file line: " << n.toStdString();
    }

    // The crank table of the test loaded last.
    t = Stampa(QStringLiteral("manovella"), [&] {
      ShellTest::QuandoApertaPoiChiudi<FRMTAB>([](FRMTAB& w) { ShellTest::Clicca(w.CommandStampa); });
      grafici.TabelleItem[2]->trigger();
    });
    NessunNomeGuasto(t, "crank table");

    // Port heights and areas.
    for (int16_t k : {4, 5}) {
      t = Stampa(QStringLiteral("luci%1").arg(k), [&] {
        ShellTest::QuandoApertaPoiChiudi<FinestraTabellaLuci>([](FinestraTabellaLuci& w) { ShellTest::Clicca(w.CmdStampa); });
        grafici.TabelleItem[k]->trigger();
      });
      NessunNomeGuasto(t, "port table");
    }

    // The graph printout of the three tests (a summary page and one page each), then of
    // one (the others hidden).
    msgs.Answer(Platform::vbYes);
    t = Stampa(QStringLiteral("grafico3"), [&] { grafici.FileItem[12]->trigger(); });
    NessunNomeGuasto(t, "graph page of three tests");
    for (const QString& n : *nomi) EXPECT_EQ(t.contains(n + ".zrv"), caso.leggibili) << "graph pages: " << n.toStdString();
    Grafici::Opzioni.Flag.ProveNascoste[2] = Grafici::Opzioni.Flag.ProveNascoste[3] = -1;
    msgs.Answer(Platform::vbYes);
    t = Stampa(QStringLiteral("grafico1"), [&] { grafici.FileItem[12]->trigger(); });
    NessunNomeGuasto(t, "graph page of one test");
    EXPECT_EQ(t.contains((*nomi)[0] + ".zrv"), caso.leggibili) << "graph page of one: " << t.toStdString();
    Grafici::Opzioni.Flag.ProveNascoste[2] = Grafici::Opzioni.Flag.ProveNascoste[3] = 0;

    // The page layout's own Print.
    msgs.Answer(Platform::vbYes);
    t = Stampa(QStringLiteral("impaginazione"), [&] {
      ShellTest::QuandoApertaPoiChiudi<PREVIEW>([](PREVIEW& w) { ShellTest::Clicca(w.CmdStampa); });
      grafici.FileItem[11]->trigger();
    });
    NessunNomeGuasto(t, "page layout's printout");
    for (const QString& n : *nomi) EXPECT_EQ(t.contains(n + ".zrv"), caso.leggibili) << "page layout: " << n.toStdString();

    // Every tab of the report, each its own printout.
    int schede = 0;
    ShellTest::QuandoApertaPoiChiudi<FRMREPORT>([&](FRMREPORT& r) {
      for (int s = 0; s < r.SSTab->count(); ++s) {
        r.SSTab->setCurrentIndex(s);
        if (r.SSTab->currentIndex() != s) continue; // a tab the test lacks
        const QString testo = Stampa(QStringLiteral("report%1").arg(s), [&] { ShellTest::Clicca(r.CmdStampa); });
        NessunNomeGuasto(testo, "report tab " + std::to_string(s));
        ++schede;
      }
    });
    grafici.TabelleItem[7]->trigger();
    EXPECT_GE(schede, 5);

    // The timing diagram.
    t = Stampa(QStringLiteral("fasatura"), [&] {
      ShellTest::QuandoAperta<FRMDISTR>([](FRMDISTR& w) {
        ShellTest::Clicca(w.CmdStampa);
        w.close();
      });
      m.GraficiItem[3]->trigger();
    });
    NessunNomeGuasto(t, "timing diagram");
    grafici.reject();
  }
}
