// Printing to a PDF file stays within reach whatever the machine's print queues do while
// the program runs. The machine's printers come to the program through the layer the
// tests set (Grafici::SetStampantiMacchina): a queue made default, removed, its print
// server stopped, or another queue made default after the first went. The graph window's
// File > Printer setup..., the page layout's Printer set-up and its Print each reach the
// printer dialog or the job without a word of a missing printer, on the PDF choice (which
// asks the file's name) unless the machine has a printer of its own now.
#include <QFile>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "graphs/CURVE.h"
#include "platform/MessageService.h"
#include "report/PREVIEW.h"
#include "report/Stampante.h"

namespace {

namespace L = LOADTXT2;

struct ShellCodeStampa : ShellTest::Fixture {
  void TearDown() override {
    Grafici::SetStampantiMacchina({});
    Grafici::SetDialogoStampante(nullptr);
    Grafici::StampaSuStampanteDiSistema();
    ShellTest::Fixture::TearDown();
  }
  QString File(const char* nome) const { return cartella->dir.filePath(QString::fromLatin1(nome)); }
};

// What the printer the dialog was shown on prints to: "PDF choice" (a file named by each
// job), the file of a machine's stand-in, or what else it is.
std::string Uscita(const QPrinter& p) {
  if (p.outputFormat() != QPrinter::PdfFormat) return "printer " + p.printerName().toStdString();
  return p.outputFileName().isEmpty() ? "PDF choice" : p.outputFileName().toStdString();
}

} // namespace

TEST_F(ShellCodeStampa, ThePdfChoiceStaysWithinReachWhateverTheQueuesDo) {
  const QString desk = File("desk.pdf"), altra = File("other.pdf"), scelto = File("chosen.pdf");
  // A stopped print server: the machine answers, and has no printer.
  const Grafici::StampantiMacchina fermo{[] { return std::unique_ptr<QPrinter>(); }, [] { return false; },
                                         [](const QPrinter&) { return false; }};
  // Another queue made default: the first one is gone.
  Grafici::StampantiMacchina altraCoda = TestSupport::StampanteSostituta(altra);
  altraCoda.ancora = [altra](const QPrinter& p) { return p.outputFileName() == altra; };
  struct Caso {
    const char* cosa;
    Grafici::StampantiMacchina prima, dopo;
    std::string stampante; // what the dialog and the job print to after the change
  } casi[] = {
      {"the default queue removed", TestSupport::StampanteSostituta(desk), {}, "PDF choice"},
      {"its print server stopped", TestSupport::StampanteSostituta(desk), fermo, "PDF choice"},
      {"a default queue added", {}, TestSupport::StampanteSostituta(desk), "PDF choice"},
      {"another queue made default", TestSupport::StampanteSostituta(desk), altraCoda, altra.toStdString()},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.cosa);
    TestSupport::CasoTabella caso;
    for (const QString& f : {desk, altra, scelto}) QFile::remove(f);
    // The program starts on the machine as it is, then the queues change while it runs.
    Grafici::SetStampantiMacchina(c.prima);
    Grafici::StampaSuStampanteDiSistema();
    auto m = ShellTest::FinestraPrincipale();
    ShellTest::ApriMotore(0);
    CURVE g;
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    Grafici::SetStampantiMacchina(c.dopo);

    TestSupport::ScriptedMessages msgs;
    std::vector<std::string> dialoghi;
    Grafici::SetDialogoStampante([&](QPrinter& p) {
      dialoghi.push_back(Uscita(p));
      return false;
    });
    std::vector<QString> nomiChiesti;
    Grafici::SetChiediFilePdf([&](const QString& proposto) {
      nomiChiesti.push_back(proposto);
      return std::optional<QString>(scelto);
    });
    g.FileItem[10]->trigger(); // File > Printer setup...
    msgs.Answer(Platform::vbYes); // Print the graph now?
    bool vista = false;
    TestSupport::QuandoAperta<PREVIEW>([&](PREVIEW& w) {
      vista = true;
      ShellTest::Clicca(w.CmdImposta);
      ShellTest::Clicca(w.CmdStampa);
      w.CmdChiudi->click();
    });
    g.FileItem[11]->trigger(); // File > Print page setup...
    EXPECT_TRUE(vista);

    EXPECT_EQ(dialoghi, (std::vector<std::string>{c.stampante, c.stampante})) << "both set-ups showed the dialog";
    ASSERT_EQ(msgs.Shown().size(), 1u) << "no word of a missing printer: " << msgs.Shown().back().prompt;
    EXPECT_EQ(msgs.Shown()[0].prompt, L::Testo(L::MsgBox, 12));
    const bool pdf = c.stampante == "PDF choice";
    EXPECT_EQ(nomiChiesti.size(), pdf ? 1u : 0u) << "the PDF choice asks the file's name";
    const QString stampato = pdf ? scelto : altra;
    EXPECT_TRUE(TestSupport::PdfIntegro(stampato, 1)) << stampato.toStdString();
    EXPECT_FALSE(QFile::exists(desk)) << "nothing for a queue the program does not print on";
    Grafici::SetDialogoStampante(nullptr);
  }
}
