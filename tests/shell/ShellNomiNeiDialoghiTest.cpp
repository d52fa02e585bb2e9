// The dialogs reached from the main window show long names in the room they have, cut in
// their middle with an ellipsis where they must be, and refuse a name or a write saying why,
// in the words of a write that failed.
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeView>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "graphs/FUNZIONI.h"
#include "platform/ControlliNome.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "project/AbilitaMenu.h"
#include "project/CommonDialog.h"
#include "project/CommonDialogForm.h"
#include "project/FCD.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"
#include "tables/FRMTAB.h"

namespace {

using ShellTest::Clicca;

const QString Ellissi = QStringLiteral("\u2026");

// Test names as a designer keeps them: long, alike up to their last characters.
std::string NomeLungo(char ultima) {
  return "kart125_exhaust_pipe_long_description_of_the_bench_run_on_the_dyno_in_march_with_the_new_"
         "expansion_chamber_variant_" +
         std::string(1, ultima);
}

struct NomiNeiDialoghi : ShellTest::Fixture {
  TestSupport::ScriptedMessages msg;
  void SetUp() override {
    ShellTest::Fixture::SetUp();
    LUCI::OpzioniPredefinite(); // the tests' colours
  }
  void TearDown() override { ShellTest::StatoIniziale(); }

  // Three tests loaded under long names (the first a short one when asked), with their
  // crank data, so that Save As and Close tests are there.
  void TreProve(bool primaCorta = false) {
    Generale::ProvaCorrente = 3;
    Generale::ModoConfronto = -1;
    Generale::DatiPresenti = -1;
    for (int i = 1; i <= 3; ++i) {
      DatiProva& p = Generale::Prove[static_cast<size_t>(i)];
      ShellTest::ManovellismoDiProva(p);
      p.NomeProva = primaCorta && i == 1 ? "short" : NomeLungo(static_cast<char>('A' + i - 1));
      Generale::ProvaSalvata[static_cast<size_t>(i)] = 0;
    }
    Generale::AbilitaMenu();
  }

  // ZARVEL_SCREENSHOTS=<folder>: the window as the user sees it.
  static void Foto(QWidget& w, const QString& nome) {
    if (const QByteArray foto = qgetenv("ZARVEL_SCREENSHOTS"); !foto.isEmpty())
      w.grab().save(QString::fromLocal8Bit(foto) + QLatin1Char('/') + nome + QStringLiteral(".png"));
  }
};

// A name as a control shows it in `spazio` pixels of its font: cut in its middle (its start
// and its end shown around one ellipsis), within the room, and using it: the room left
// holds no further character. Returns how many characters of the name show.
int ControllaTaglio(const QString& nome, const QString& mostrato, const QFontMetrics& fm, int spazio) {
  SCOPED_TRACE(mostrato.toStdString());
  EXPECT_EQ(mostrato.count(Ellissi), 1) << "one ellipsis where the name is cut";
  const qsizetype e = mostrato.indexOf(Ellissi);
  const QString inizio = mostrato.left(e), fine = mostrato.mid(e + 1);
  EXPECT_TRUE(nome.startsWith(inizio) && nome.endsWith(fine)) << "the name's start and end, in order";
  EXPECT_GE(inizio.size(), 3);
  EXPECT_GE(fine.size(), 3) << "the end that tells the tests apart shows";
  EXPECT_LE(fm.horizontalAdvance(mostrato), spazio) << "within the room";
  EXPECT_GT(fm.horizontalAdvance(mostrato), spazio - 2 * fm.maxWidth()) << "using the room";
  return static_cast<int>(inizio.size() + fine.size());
}

// The room a button's style gives its caption.
int SpazioCaption(const QAbstractButton* b, QStyle::SubElement elemento) {
  QStyleOptionButton o;
  o.initFrom(b);
  o.text = b->text();
  return b->style()->subElementRect(elemento, &o, b).width();
}

} // namespace

// File > Close tests with three long names alike but for their last letter: each line shows
// its name cut in its middle, so that the three read apart, in the line's whole width.
TEST_F(NomiNeiDialoghi, CloseTestsCutsEachLongNameInItsMiddle) {
  TreProve();
  FRMMENU m;
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  ASSERT_TRUE(m.FileItem[4]->isEnabled());
  std::vector<QString> mostrati;
  TestSupport::QuandoAperta<FUNZIONI>([&](FUNZIONI& f) {
    for (int i = 1; i <= 3; ++i) {
      auto* c = dynamic_cast<Platform::CasellaNome*>(f.ChkCurva[static_cast<size_t>(i)]);
      ASSERT_NE(c, nullptr);
      ASSERT_TRUE(c->isVisible());
      const QString nome = QString::fromLatin1(NomeLungo(static_cast<char>('A' + i - 1)));
      EXPECT_EQ(c->text(), nome) << "the box's text is the whole name";
      EXPECT_LE(c->mapTo(&f, QPoint(c->width(), 0)).x(), f.width()) << "the line ends within the dialog";
      mostrati.push_back(c->Mostrato());
      ControllaTaglio(nome, mostrati.back(), c->fontMetrics(), SpazioCaption(c, QStyle::SE_CheckBoxContents));
    }
    Foto(f, QStringLiteral("close-tests"));
    f.reject();
  });
  m.FileItem[4]->trigger();
  ASSERT_EQ(mostrati.size(), 3u);
  EXPECT_NE(mostrati[0], mostrati[1]);
  EXPECT_NE(mostrati[1], mostrati[2]);
  EXPECT_EQ(Generale::ProvaCorrente, 3) << "closed nothing";
}

// File > Save as with three tests, two of long names: the selector shows a short name whole
// and cuts the long ones in their middle; in a wider dialog it takes more room and cuts them
// later, the file list keeping twice its room beside it.
TEST_F(NomiNeiDialoghi, SaveAsSelectorUsesTheRoomTheDialogHas) {
  TreProve(true);
  FRMMENU m;
  m.resize(1000, 700);
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  ASSERT_TRUE(m.FileItem[7]->isEnabled());
  std::vector<int> caratteri; // of test 2's name, at each width
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    FCD* p = d.Pannello();
    for (const int larghezza : {700, 1300}) {
      SCOPED_TRACE(larghezza);
      d.resize(larghezza, 500);
      EXPECT_TRUE(TestSupport::AttendiChe([&] { return d.width() == larghezza && p->OptCurva[2]->width() > 0; },
                                          "the dialog at its new width"));
      QApplication::processEvents();
      auto* corta = dynamic_cast<Platform::PulsanteNome*>(p->OptCurva[1]);
      ASSERT_NE(corta, nullptr);
      EXPECT_EQ(corta->Mostrato(), QStringLiteral("short")) << "a name that fits shows whole";
      for (int i : {2, 3}) {
        auto* b = dynamic_cast<Platform::PulsanteNome*>(p->OptCurva[static_cast<size_t>(i)]);
        ASSERT_NE(b, nullptr);
        const int n = ControllaTaglio(QString::fromLatin1(NomeLungo(static_cast<char>('A' + i - 1))), b->Mostrato(),
                                      b->fontMetrics(), SpazioCaption(b, QStyle::SE_PushButtonContents));
        if (i == 2) caratteri.push_back(n);
      }
      // The file list keeps two thirds of the list area.
      QAbstractItemView* lista = d.findChild<QTreeView*>(QStringLiteral("treeView"));
      if (!lista || !lista->isVisible()) lista = d.findChild<QListView*>(QStringLiteral("listView"));
      ASSERT_TRUE(lista && lista->isVisible());
      EXPECT_GE(lista->width() + 30, 2 * p->width()) << "the list narrower than twice the selector";
      Foto(d, QStringLiteral("save-as-%1").arg(larghezza));
    }
    d.reject();
  });
  m.FileItem[7]->trigger();
  ASSERT_EQ(caratteri.size(), 2u);
  EXPECT_GT(caratteri[0], 12) << "more than the twelve characters of a narrow panel";
  EXPECT_GT(caratteri[1], caratteri[0] + 10) << "a wider dialog cuts the name later";
}

namespace {
// A name of 256 bytes: one more than the file system holds.
QString Nome256(const QString& estensione) { return QString(256 - estensione.size(), QLatin1Char('n')) + estensione; }

// Types the name into a file dialog's name box and presses its accept button, which must
// be there to press.
void DigitaEPremi(QFileDialog& d, const QString& nome) {
  auto* e = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* pulsanti = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_TRUE(e && pulsanti);
  e->setFocus();
  e->selectAll();
  TestSupport::Digita(e, nome);
  if (QWidget* elenco = QApplication::activePopupWidget()) QTest::keyClick(elenco, Qt::Key_Escape);
  QPushButton* ok = pulsanti->button(QDialogButtonBox::Open);
  if (!ok) ok = pulsanti->button(QDialogButtonBox::Save);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->isEnabled()) << "the dialog's Save button greyed without a word";
  Clicca(ok);
}
} // namespace

// A name of 256 bytes typed into each dialog that names a file to write: Save as and the PDF
// file of a table's print. Each says the name is too long, naming the file, in the same
// words; the dialog stays for another name and nothing is written.
TEST_F(NomiNeiDialoghi, ANameTooLongIsRefusedSayingWhyInEveryDialog) {
  TreProve();
  Grafici::SetChiediFilePdf(nullptr); // the program's own dialog asks the PDF file's name
  QTemporaryDir uscita;
  FRMMENU m;
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  const auto pensa = [&](QFileDialog& d, const QString& nome) {
    d.setDirectory(uscita.path());
    msg.Clear();
    DigitaEPremi(d, nome);
    ASSERT_EQ(msg.Shown().size(), 1u) << "one message";
    EXPECT_EQ(msg.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 97));
    EXPECT_EQ(Platform::ShownText(msg.Shown()[0].title), QDir(uscita.path()).filePath(nome));
    EXPECT_TRUE(d.isVisible()) << "the dialog stays for another name";
    Foto(d, QStringLiteral("name-too-long-") + d.metaObject()->className());
    d.reject();
  };

  {
    SCOPED_TRACE("Save as");
    bool visto = false;
    TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
      visto = true;
      pensa(d, Nome256(QStringLiteral(".zrv")));
    });
    m.FileItem[7]->trigger();
    EXPECT_TRUE(visto);
  }
  {
    SCOPED_TRACE("print to PDF");
    bool visto = false;
    TestSupport::QuandoAperta<FRMTAB>([&](FRMTAB& t) {
      TestSupport::QuandoAperta<QFileDialog>([&](QFileDialog& d) {
        visto = true;
        pensa(d, Nome256(QStringLiteral(".pdf")));
      });
      Clicca(t.CommandStampa);
      t.reject();
    });
    ASSERT_TRUE(m.TabelleItem[1]->isEnabled());
    m.TabelleItem[1]->trigger();
    EXPECT_TRUE(visto) << "the print asked its PDF file's name";
  }
  EXPECT_TRUE(QDir(uscita.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// File > Save after a folder took the place of the test's file: the message names the file
// and says a folder stands there, as the other failed writes say their cause; the folder
// and what it holds stay, and the test stays unsaved.
TEST_F(NomiNeiDialoghi, SaveWhereAFolderNowStandsSaysSo) {
  ShellTest::ApriMotore(0);
  const std::string percorso = LoadSaveFile::PercorsoProva[1];
  ASSERT_FALSE(percorso.empty());
  const QString file = Platform::PathToQString(percorso);
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(QDir().mkdir(file));
  QFile dentro(file + QStringLiteral("/notes.txt"));
  ASSERT_TRUE(dentro.open(QIODevice::WriteOnly) && dentro.write("kept") == 4);
  dentro.close();
  Generale::Prove[1].Note = "changed since";
  Generale::SegnaProvaModificata(1);
  Generale::AbilitaMenu();
  FRMMENU m;
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  ASSERT_TRUE(m.FileItem[6]->isEnabled());
  m.FileItem[6]->trigger(); // File > Save
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 107) + " (" + std::strerror(EISDIR) + ")");
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(percorso));
  EXPECT_TRUE(QFileInfo(file).isDir());
  EXPECT_EQ(QDir(file).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("notes.txt")});
  EXPECT_EQ(QDir(QFileInfo(file).absolutePath())
                .entryList({QFileInfo(file).fileName() + QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden),
            QStringList{})
      << "no temporary file left";
  EXPECT_EQ(Generale::ProvaSalvata[1], 0) << "still unsaved";
}
