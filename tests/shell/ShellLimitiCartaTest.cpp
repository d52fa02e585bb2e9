// The page layout keeps the graph on the paper in the printer: opened from the File menus,
// its graph-area limit boxes show the range the paper allows with the paper's size, their
// keys refuse a step past it, every end the hint shows is taken when typed as shown, and a
// layout made for a larger paper names every edge the new paper refuses, on opening and at
// Print, which then prints nothing.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QTest>
#include <gtest/gtest.h>
#include <regex>
#include <string>

#include "ShellTestSupport.h"
#include "core/GeneraleUnita.h"
#include "graphs/CURVE.h"
#include "platform/MessageService.h"
#include "platform/VbVal.h"
#include "report/PREVIEW.h"
#include "report/PaginaStampaLayout.h"
#include "report/Stampante.h"

namespace {

namespace L = LOADTXT2;

struct ShellLimitiCarta : ShellTest::Fixture {
  QString Pdf() const { return cartella->dir.filePath(QStringLiteral("grafico.pdf")); }
};

std::string Hint(const PREVIEW& w) { return Platform::ToLatin1(w.Toolbar->text()); }

// A box given the focus by a click, its text selected and `testo` typed key by key.
void Digita(QLineEdit* box, const QString& testo) {
  ShellTest::Clicca(box);
  box->selectAll();
  QTest::keyClicks(box, testo);
}

// The two ends of the range a hint shows: "... [lower; upper] cm (...)".
std::pair<std::string, std::string> Estremi(const std::string& hint) {
  std::smatch m;
  if (!std::regex_search(hint, m, std::regex(R"(\[([^;\]]+); ([^\]]+)\] cm)"))) return {};
  return {m[1], m[2]};
}

// The edge line a refusal lists: "\n" name ": " value " cm".
std::string Riga(int area, int bordo, const char* valore) {
  return "\n" + Grafici::NomeBordo(area, bordo) + ": " + valore + " cm";
}

} // namespace

// A5 Extra across, as the set-up leaves it with 5 mm margins (22.5 x 16.4 cm printable):
// the Right box's hint shows [0.0; 22.5] cm and the paper; 99 typed stops at 9 (the second
// 9 refused, the hint shown); each end of each box typed as its hint shows it and Enter
// stores it without a word; a hundredth past the upper end is refused at the key.
TEST_F(ShellLimitiCarta, TheGraphAreasLimitsStayOnThePaper) {
  Grafici::StampaSuFilePdf(Pdf(), 5, 600, true, QPageSize::A5Extra);
  Grafici::RipristinaImpostazioniStampa();
  auto m = ShellTest::FinestraPrincipale();
  ShellTest::ApriMotore(0);
  CURVE c;
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  TestSupport::ScriptedMessages msgs;
  const PaginaStampa& p = Grafici::Opzioni.Stampa;
  const std::string carta = L::Testo(L::MsgBox, 90) + ": 22.5 x 16.4 cm";
  bool vista = false;
  TestSupport::QuandoAperta<PREVIEW>([&](PREVIEW& w) {
    vista = true;
    ASSERT_EQ(w.SSTabGrafico->currentIndex(), 0) << "the Graph tab";
    Digita(w.TxtMargini[1], "99");
    EXPECT_EQ(w.TxtMargini[1]->text(), "9") << "the second 9 is refused";
    EXPECT_EQ(Hint(w), L::Testo(L::StatusBar, 103) + " [0.0; 22.5] cm (" + carta + ")");
    QTest::keyClick(w.TxtMargini[1], Qt::Key_Return);
    EXPECT_FLOAT_EQ(p.Destro[AreaGrafico], 9);

    // Each box's ends, typed as its hint shows them, in an order that keeps every pair in
    // order (equal limits are taken); then a hundredth past the upper end, whose last key
    // is refused.
    for (const auto& [basso, alto] : {std::pair{0, 1}, std::pair{2, 3}}) {
      auto estremi = [&](int i) {
        ShellTest::Clicca(w.TxtMargini[size_t(i)]);
        EXPECT_NE(Hint(w).find("(" + carta + ")"), std::string::npos) << Hint(w);
        return Estremi(Hint(w));
      };
      const auto [zero, largo] = estremi(alto);
      EXPECT_EQ(estremi(basso), std::pair(zero, largo));
      EXPECT_EQ(zero, "0.0");
      EXPECT_EQ(largo, alto == 1 ? "22.5" : "16.4");
      const std::pair<int, std::string> passi[] = {{alto, largo}, {basso, zero}, {basso, largo},
                                                   {basso, zero}, {alto, zero},  {alto, largo}};
      for (const auto& [i, fine] : passi) {
        SCOPED_TRACE(testing::Message() << "box " << i << " = " << fine);
        QLineEdit* box = w.TxtMargini[size_t(i)];
        Digita(box, QString::fromStdString(fine));
        EXPECT_EQ(box->text().toStdString(), fine) << "every key taken";
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FLOAT_EQ(Grafici::ValoreBordo(p, AreaGrafico, i), float(Platform::Val(fine)));
      }
      for (int i : {alto, basso}) {
        QLineEdit* box = w.TxtMargini[size_t(i)];
        Digita(box, QString::fromStdString(largo + "1"));
        EXPECT_EQ(box->text().toStdString(), largo) << "box " << i;
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FLOAT_EQ(Grafici::ValoreBordo(p, AreaGrafico, i), float(Platform::Val(largo))) << "box " << i;
      }
    }
    EXPECT_TRUE(msgs.Shown().empty()) << msgs.Shown().front().prompt;
    EXPECT_TRUE(Grafici::BordiFuoriCarta(p, {22.5, 16.4}).empty());
    w.CmdChiudi->click();
  });
  c.FileItem[11]->trigger();
  EXPECT_TRUE(vista);
}

// A layout made for A4 upright, then another printer with A5 upright (13.8 x 20 cm
// printable): opening the page layout from the main window lists every edge the new paper
// refuses with the paper's size, and the Right box's range follows the new paper. From the
// graph window, Print says the same and prints nothing.
TEST_F(ShellLimitiCarta, AnotherPaperListsEveryEdgeItRefuses) {
  Grafici::StampaSuFilePdf(Pdf(), 5, 600, false, QPageSize::A4);
  Grafici::RipristinaImpostazioniStampa();
  const PaginaStampa& p = Grafici::Opzioni.Stampa;
  ASSERT_FLOAT_EQ(p.Destro[AreaGrafico], 19.5f);
  Grafici::StampaSuFilePdf(Pdf(), 5, 600, false, QPageSize::A5);
  auto m = ShellTest::FinestraPrincipale();
  ShellTest::ApriMotore(0);
  TestSupport::ScriptedMessages msgs;

  const std::string elenco =
      Riga(AreaIntestazione, Grafici::BordoDestro, "19.5") + " (" + L::Testo(L::MsgBox, 89) + ")" +
      Riga(AreaIntestazione, Grafici::BordoSuperiore, "26.6") + " (" + L::Testo(L::MsgBox, 89) + ")" +
      Riga(AreaIntestazione, Grafici::BordoInferiore, "27.7") + " (" + L::Testo(L::MsgBox, 89) + ")" +
      Riga(AreaCodiceProgetto, Grafici::BordoDestro, "19.5") + Riga(AreaDatiGenerali, Grafici::BordoDestro, "19.5") +
      Riga(AreaNoteLibere, Grafici::BordoDestro, "19.5") + Riga(AreaNoteLibere, Grafici::BordoSuperiore, "20.1") +
      Riga(AreaNoteLibere, Grafici::BordoInferiore, "26.5") + Riga(AreaGrafico, Grafici::BordoDestro, "19.5") + "\n" +
      L::Testo(L::MsgBox, 90) + ": 13.8 x 20 cm.";
  const std::string avviso = L::Testo(L::Preview, 42) + elenco;
  bool vista = false;
  TestSupport::QuandoAperta<PREVIEW>([&](PREVIEW& w) {
    vista = true;
    ASSERT_EQ(msgs.Shown().size(), 1u);
    EXPECT_EQ(msgs.Shown()[0].prompt, avviso);
    ShellTest::Clicca(w.TxtMargini[1]);
    EXPECT_EQ(Estremi(Hint(w)).second, "13.8") << Hint(w);
    Digita(w.TxtMargini[1], "13.8");
    QTest::keyClick(w.TxtMargini[1], Qt::Key_Return);
    EXPECT_FLOAT_EQ(p.Destro[AreaGrafico], 13.8f);
    w.close();
  });
  m->FileItem[11]->trigger();
  ASSERT_TRUE(vista);

  // The graph area is on the paper now; the other areas are not: Print names them and
  // prints nothing, without asking to print.
  CURVE c;
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  msgs.Clear();
  TestSupport::QuandoAperta<PREVIEW>([&](PREVIEW& w) {
    msgs.Clear();
    ShellTest::Clicca(w.CmdStampa);
    ASSERT_EQ(msgs.Shown().size(), 1u);
    const std::string detto = msgs.Shown()[0].prompt;
    EXPECT_EQ(detto.rfind(L::Testo(L::Preview, 42), 0), 0u) << detto;
    EXPECT_NE(detto.find(Riga(AreaNoteLibere, Grafici::BordoInferiore, "26.5")), std::string::npos) << detto;
    EXPECT_EQ(detto.find(Grafici::NomeArea(AreaGrafico) + " "), std::string::npos) << detto;
    w.CmdChiudi->click();
  });
  c.FileItem[11]->trigger();
  EXPECT_FALSE(QFile::exists(Pdf())) << "nothing printed";
}
