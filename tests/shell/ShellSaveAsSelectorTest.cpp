// Save As with several tests loaded: whatever the user chooses in the test selector, the
// test chosen last is written to the name the box shows, by the Save button and by Enter,
// and no other file changes. The tests' files share one folder, as a designer keeps them.
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "platform/Path.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "graphs/CURVE.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Text.h"
#include "project/CommonDialog.h"
#include "project/CommonDialogForm.h"
#include "project/FCD.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "shell/FRMMENU.h"

namespace {

using ShellTest::Clicca;

// Every file of the folder with the md5 of its bytes.
std::map<std::string, std::string> Impronte(const QString& cartella) {
  std::map<std::string, std::string> r;
  for (const QString& n : QDir(cartella).entryList(QDir::Files))
    r[n.toStdString()] =
        QCryptographicHash::hash(TestSupport::Contenuto(cartella + "/" + n), QCryptographicHash::Md5).toHex().toStdString();
  return r;
}

// The selector's choices before a save, every sequence up to the given length (the empty
// one too: the dialog's own proposal, or the choice left from the save before).
std::vector<std::vector<int>> Sequenze(int prove, int lunghezza) {
  std::vector<std::vector<int>> r{{}};
  for (size_t da = 0; da < r.size(); ++da) {
    if (static_cast<int>(r[da].size()) == lunghezza) continue;
    for (int t = 1; t <= prove; ++t) {
      std::vector<int> s = r[da];
      s.push_back(t);
      r.push_back(s);
    }
  }
  return r;
}

std::string Testo(const std::vector<int>& s, bool invio) {
  std::string t = "choices";
  for (int i : s) t += " " + std::to_string(i);
  return t + (invio ? ", then Enter" : ", then Save");
}

enum class Conferma { Pulsante, Invio };

struct SalvaComeSelettore : ::testing::Test {
  ShellTest::CartellaPrivata cartella;
  TestSupport::ScriptedMessages msg;
  QString dir = cartella.dir.path();
  const std::string c = Platform::PathFromQString(cartella.dir.path());

  void SetUp() override {
    LUCI::OpzioniPredefinite();
    ShellTest::StatoIniziale();
  }
  void TearDown() override { ShellTest::StatoIniziale(); }

  // The reference engines' files in the folder (0 porta125, 1 lamelle125, 2 rotante125),
  // as the program writes them; nothing loaded.
  void Scrivi(std::initializer_list<int> motori) {
    for (int k : motori) ShellTest::ScriviMotore(k);
    ShellTest::StatoIniziale();
  }
  // Opened as Open and Compare do: the first into slot 1, the others compared.
  void Apri(std::initializer_list<const char*> nomi) {
    std::string lista;
    for (const char* n : nomi) {
      if (!lista.empty()) lista += '\0';
      lista += n;
    }
    CommonDialog::ApriFileMultipli(c, lista);
    ASSERT_EQ(Generale::ProvaCorrente, static_cast<int16_t>(nomi.size()));
  }

  // The file a test is proposed under: its own, or its name in the folder.
  static QString Proposta(int t) {
    const std::string& p = LoadSaveFile::PercorsoProva[static_cast<size_t>(t)];
    if (!p.empty()) return QFileInfo(Platform::PathToQString(p)).fileName();
    return Platform::FromLatin1(Generale::Prove[static_cast<size_t>(t)].NomeProva + ".zrv");
  }

  // In the open dialog: the selector's choices s, then Save (its button or Enter), the
  // replace question answered Yes. Checks that the test chosen last went to exactly the
  // name shown in the box, that it was asked about only if that file was there, and that
  // no other file and no other test's name changed. scelta: the choice in force before s.
  void Sequenza(CommonDialog::DialogoFile& d, const std::vector<int>& s, Conferma modo, int& scelta) {
    SCOPED_TRACE(Testo(s, modo == Conferma::Invio));
    // A change to every test since its file was written, so that a save shows.
    static int cambio = 0;
    ++cambio;
    std::vector<std::string> nomi(7);
    for (int i = 1; i <= Generale::ProvaCorrente; ++i) {
      Generale::Prove[static_cast<size_t>(i)].Note = "change " + std::to_string(cambio);
      Generale::SegnaProvaModificata(static_cast<int16_t>(i));
      nomi[static_cast<size_t>(i)] = Generale::Prove[static_cast<size_t>(i)].NomeProva;
    }
    const auto prima = Impronte(dir);
    FCD* p = d.Pannello();
    for (int t : s) {
      Clicca(p->OptCurva[static_cast<size_t>(t)]);
      scelta = t;
    }
    auto* box = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(box);
    const QString nome = box->text();
    // ZARVEL_SCREENSHOTS=<folder>: the dialog as the user sees it before the save.
    if (const QByteArray foto = qgetenv("ZARVEL_SCREENSHOTS"); !foto.isEmpty() && s.size() == 2)
      d.grab().save(QString::fromLocal8Bit(foto) + QStringLiteral("/save-as-%1-%2.png").arg(s[0]).arg(s[1]));
    EXPECT_EQ(nome.toStdString(), Proposta(scelta).toStdString()) << "the box names the test chosen";
    ASSERT_EQ(CommonDialog::ProvaSelezionata, scelta);
    const bool esisteva = prima.count(nome.toStdString()) != 0;
    msg.Clear();
    msg.Answer(Platform::vbYes);
    if (modo == Conferma::Pulsante) {
      auto* pulsanti = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      ASSERT_TRUE(pulsanti && pulsanti->button(QDialogButtonBox::Save));
      Clicca(pulsanti->button(QDialogButtonBox::Save));
    } else {
      QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    }
    // Asked exactly when the name was there already, and only that.
    if (esisteva) {
      ASSERT_EQ(msg.Shown().size(), 1u);
      EXPECT_EQ(msg.Shown()[0].prompt, nome.toStdString() + ": " + LOADTXT2::Testo(LOADTXT2::MsgBox, 33));
    } else {
      EXPECT_TRUE(msg.Shown().empty()) << msg.Shown().front().prompt;
    }
    const auto dopo = Impronte(dir);
    // The file in the box holds the test chosen, as the test now stands.
    EXPECT_EQ(TestSupport::Contenuto(dir + "/" + nome), LoadSaveFile::ContenutoFileProva(scelta))
        << nome.toStdString() << " does not hold test " << scelta;
    EXPECT_EQ(Platform::Trim(Generale::Prove[static_cast<size_t>(scelta)].NomeProva),
              nome.chopped(4).toStdString());
    EXPECT_EQ(Generale::ProvaSalvata[static_cast<size_t>(scelta)], -1);
    // Nothing else changed: no other file, no other test's name.
    std::map<std::string, std::string> attesi = prima;
    attesi[nome.toStdString()] = dopo.count(nome.toStdString()) ? dopo.at(nome.toStdString()) : "(none)";
    EXPECT_EQ(dopo, attesi) << "another file changed, came or went";
    for (int i = 1; i <= Generale::ProvaCorrente; ++i)
      if (i != scelta) {
        EXPECT_EQ(Generale::Prove[static_cast<size_t>(i)].NomeProva, nomi[static_cast<size_t>(i)]) << i;
      }
    EXPECT_TRUE(d.isVisible()) << "with several tests the dialog stays for the next";
  }

  // The dialog as the user opens it (File > Save as) once the file list shows the folder.
  void ConDialogo(FRMMENU& f, const std::function<void(CommonDialog::DialogoFile&)>& azione) {
    bool visto = false;
    TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
      visto = true;
      auto* lista = d.findChild<QListView*>(QStringLiteral("listView"));
      const int file = static_cast<int>(QDir(dir).entryList({QStringLiteral("*.zrv")}, QDir::Files).size());
      EXPECT_TRUE(lista && QTest::qWaitFor([&] { return lista->model()->rowCount(lista->rootIndex()) >= file; },
                                            TestSupport::Attesa()));
      if (!HasFailure()) azione(d);
      d.reject();
    });
    ASSERT_TRUE(f.FileItem[7]->isEnabled()) << "File > Save as is greyed";
    f.FileItem[7]->trigger();
    EXPECT_TRUE(visto) << "File > Save as opened its dialog";
  }

  // Every sequence up to lunghezza, each ending in each way, in one dialog per way.
  void TutteLeSequenze(FRMMENU& f, int lunghezza) {
    for (Conferma modo : {Conferma::Pulsante, Conferma::Invio}) {
      ConDialogo(f, [&](CommonDialog::DialogoFile& d) {
        int scelta = Generale::ProvaCorrente;
        for (const auto& s : Sequenze(Generale::ProvaCorrente, lunghezza)) {
          Sequenza(d, s, modo, scelta);
          if (HasFailure()) return; // the first sequence that fails says it all
        }
      });
      if (HasFailure()) return;
    }
  }
};

TEST_F(SalvaComeSelettore, TwoTestsInOneFolder) {
  Scrivi({0, 1, 2}); // a third file stays untouched
  Apri({"lamelle125.zrv", "porta125.zrv"});
  auto f = ShellTest::FinestraPrincipale();
  TutteLeSequenze(*f, 3);
}

TEST_F(SalvaComeSelettore, ThreeTestsInOneFolder) {
  Scrivi({0, 1, 2});
  Apri({"lamelle125.zrv", "porta125.zrv", "rotante125.zrv"});
  auto f = ShellTest::FinestraPrincipale();
  TutteLeSequenze(*f, 2);
}

// A variation entered from the graph window beside a test opened from its file: the new
// test has a name and no file. Each sequence starts again from the same two tests.
TEST_F(SalvaComeSelettore, NewTestBesideOneWithAFile) {
  for (Conferma modo : {Conferma::Pulsante, Conferma::Invio}) {
    for (const auto& s : Sequenze(2, 3)) {
      ShellTest::StatoIniziale();
      Scrivi({0, 1});
      for (const QString& n : QDir(dir).entryList({QStringLiteral("*.zrv")}, QDir::Files))
        if (n != QLatin1String("lamelle125.zrv") && n != QLatin1String("porta125.zrv")) QFile::remove(dir + "/" + n);
      Apri({"lamelle125.zrv"});
      auto f = ShellTest::FinestraPrincipale();
      {
        ShellTest::Guida g({{"CURVE", ShellTest::Premi("CmdSucc")},
                            {"FRMINS_MANOV",
                             [](QWidget* w) {
                               auto* regime = w->findChild<QLineEdit*>("TxtDati(3)");
                               regime->setFocus();
                               regime->selectAll();
                               QTest::keyClicks(regime, "9000");
                               Clicca(w->findChild<QWidget*>("CmdNext"));
                             }},
                            {"FRMDISTR", ShellTest::Premi("CmdChiudi")}});
        f->GraficiItem[1]->trigger();
        ASSERT_TRUE(g.Finita());
      }
      ASSERT_EQ(Generale::ProvaCorrente, 2);
      ASSERT_TRUE(LoadSaveFile::PercorsoProva[2].empty()) << "the variation has no file yet";
      ConDialogo(*f, [&](CommonDialog::DialogoFile& d) {
        int scelta = 2;
        Sequenza(d, s, modo, scelta);
      });
      if (HasFailure()) return;
    }
  }
}

// The end's own Save As: a changed test chosen in the selector and saved with Enter under
// the name the box shows; the program then ends, nothing being left unsaved.
TEST_F(SalvaComeSelettore, TheExitPromptsSaveAsWritesTheChosenTest) {
  Scrivi({0, 1});
  Apri({"lamelle125.zrv", "porta125.zrv"});
  auto f = ShellTest::FinestraPrincipale();
  Generale::Prove[2].Note = "changed on the bench";
  Generale::SegnaProvaModificata(2);
  const QByteArray lamelle = TestSupport::Contenuto(dir + "/lamelle125.zrv");
  const std::string primo = Generale::Prove[1].NomeProva;
  msg.Answer(Platform::vbYes); // quit?
  msg.Answer(Platform::vbYes); // save the changed tests?
  msg.Answer(Platform::vbYes); // replace porta125.zrv?
  QString nome;
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    auto* lista = d.findChild<QListView*>(QStringLiteral("listView"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lista->model()->rowCount(lista->rootIndex()) >= 2; },
                                TestSupport::Attesa()));
    Clicca(d.Pannello()->OptCurva[1]);
    Clicca(d.Pannello()->OptCurva[2]);
    nome = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    d.reject();
  });
  ASSERT_TRUE(f->FileItem[23]->isEnabled());
  EXPECT_THROW(f->FileItem[23]->trigger(), Platform::ProgramEnded); // File > Exit
  EXPECT_EQ(nome.toStdString(), "porta125.zrv");
  EXPECT_EQ(TestSupport::Contenuto(dir + "/lamelle125.zrv"), lamelle) << "the other engine's file is untouched";
  DatiProva letta;
  QByteArray dati = TestSupport::Contenuto(dir + "/porta125.zrv");
  Platform::BinaryReader r(dati);
  ASSERT_TRUE(LoadSaveFile::LeggiDatiProva(r, letta));
  EXPECT_EQ(Platform::Trim(letta.Note), "changed on the bench");
  EXPECT_EQ(Platform::Trim(letta.NomeProva), "porta125");
  EXPECT_EQ(Generale::Prove[1].NomeProva, primo);
}

} // namespace
