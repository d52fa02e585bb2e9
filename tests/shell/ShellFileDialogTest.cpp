// Open and Save As: several files into the test slots, the test selector, the save
// that keeps the dialog open, and the preview legend.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/App.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/BinaryIO.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "project/AbilitaMenu.h"
#include "project/CommonDialog.h"
#include "project/CommonDialogForm.h"
#include "project/FCD.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/RecentFiles.h"
#include "shell/FRMMENU.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"

namespace {


// Types a name into the dialog's name box.
void Nome(CommonDialog::DialogoFile& d, const QString& nome) {
  auto* e = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(e, nullptr);
  e->setText(nome);
}

// Runs f on the file dialog once it is shown (the dialog is modal).
void QuandoAperto(std::function<void(CommonDialog::DialogoFile&)> f) {
  auto* t = new QTimer;
  t->setInterval(20);
  QObject::connect(t, &QTimer::timeout, [t, f] {
    if (auto* d = qobject_cast<CommonDialog::DialogoFile*>(QApplication::activeModalWidget())) {
      t->stop();
      t->deleteLater();
      f(*d);
    }
  });
  t->start();
}

struct ShellDialogs : ::testing::Test {
  ShellTest::CartellaPrivata cartella;
  QTemporaryDir& dir = cartella.dir;
  TestSupport::ScriptedMessages msg;

  void SetUp() override {
    Generale::InizializzaUnita();
    LUCI::OpzioniPredefinite();
    ShellTest::StatoIniziale();
  }
  void TearDown() override { ShellTest::StatoIniziale(); }
  // A project file written by the program from slot 1, with or without crank data.
  void Progetto(const char* nome, bool manovella) {
    DatiProva salvata = Generale::Prove[1];
    Generale::Prove[1] = DatiProva{};
    Generale::Prove[1].NomeProva = nome;
    if (manovella) {
      DatiManovellismo& m = Generale::Prove[1].Manovellismo;
      m.Alesaggio = 54;
      m.Corsa = 54.5f;
      m.LunghezzaBiella = 110;
      m.RegimeStudio = 12000;
      m.Inserito = -1;
    }
    std::string c = Platform::ToLatin1(dir.path()), n = std::string(nome) + ".zrv";
    int16_t uno = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(c, n, uno));
    Generale::Prove[1] = salvata;
  }
  std::string Nomi(std::initializer_list<const char*> nomi) {
    std::string s;
    for (const char* n : nomi) {
      if (!s.empty()) s += '\0';
      s += n;
    }
    return s;
  }
};

} // namespace

TEST_F(ShellDialogs, SeveralFilesFillTheSlotsInTurn) {
  for (const char* n : {"a", "b", "c"}) Progetto(n, true);
  const std::string cartella = Platform::ToLatin1(dir.path());

  // One file with three tests loaded, not comparing: slot 1, one test.
  Generale::ProvaCorrente = 3;
  CommonDialog::ApriFileMultipli(cartella, "b.zrv");
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(Platform::Trim(Generale::Prove[1].NomeProva), "b");

  // Three files with crank data: slots 1 to 3, compare mode from the second.
  ShellTest::StatoIniziale();
  CommonDialog::ApriFileMultipli(cartella, Nomi({"a.zrv", "b.zrv", "c.zrv"}));
  EXPECT_EQ(Generale::ProvaCorrente, 3);
  EXPECT_EQ(Generale::ModoConfronto, -1);
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(Platform::Trim(Generale::Prove[static_cast<size_t>(i)].NomeProva), std::string(1, static_cast<char>('a' + i - 1)));

  // Compare with five loaded: only the first name is opened, into slot 6.
  Generale::ProvaCorrente = 5;
  Generale::DatiPresenti = -1;
  Generale::ModoConfronto = -1;
  Generale::Prove[6].NomeProva = "untouched";
  CommonDialog::ApriFileMultipli(cartella, Nomi({"c.zrv", "a.zrv"}));
  EXPECT_EQ(Generale::ProvaCorrente, 6);
  EXPECT_EQ(Platform::Trim(Generale::Prove[6].NomeProva), "c");

  // A file that fails leaves the count where it was, with its message.
  Generale::ProvaCorrente = 2;
  Generale::FileCaricato = 0;
  msg.Clear();
  CommonDialog::ApriFileMultipli(cartella, "missing.zrv");
  EXPECT_EQ(Generale::ProvaCorrente, 2);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 24));
}

TEST_F(ShellDialogs, OpenThroughTheDialogWithItsPreviewLegend) {
  Progetto("previewed-engine-long", true);
  Progetto("nocrank", false);
  FRMMENU f;
  bool visto = false;
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    EXPECT_FALSE(d.SalvaCome());
    EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFiles);
    FCD* p = d.Pannello();
    EXPECT_TRUE(p->TB->isChecked());
    EXPECT_FALSE(p->FrameSelezione->isVisible());
    p->MostraAnteprima(Platform::ToLatin1(dir.path()), "previewed-engine-long.zrv");
    EXPECT_EQ(p->LblLeg[0]->text(), QStringLiteral("previ...-long")); // 21 characters, max 15
    EXPECT_EQ(p->LblLeg[1]->text().toStdString(),
              LOADTXT2::Testo(LOADTXT2::FrmMANOV, 3) + " " + Generale::EtichettaUnita[1] + ": 54.0");
    EXPECT_EQ(p->LblLeg[2]->text().toStdString(),
              LOADTXT2::Testo(LOADTXT2::FrmMANOV, 4) + " " + Generale::EtichettaUnita[1] + ": 54.5");
    p->MostraAnteprima(Platform::ToLatin1(dir.path()), "nocrank.zrv");
    EXPECT_TRUE(p->LblLeg[0]->text().isEmpty());
    // The loaded tests are untouched by browsing.
    EXPECT_TRUE(Generale::Prove[1].NomeProva.empty());
    Nome(d, QStringLiteral("previewed-engine-long.zrv"));
    d.accept();
    visto = true;
  });
  f.ChiamaApri(-1);
  EXPECT_TRUE(visto);
  EXPECT_EQ(Generale::FileCaricato, -1);
  EXPECT_EQ(Platform::Trim(Generale::Prove[1].NomeProva), "previewed-engine-long");
}

TEST_F(ShellDialogs, SaveAsWithOneTestAppendsTheExtensionAndAsksBeforeReplacing) {
  FRMMENU f;
  Generale::Prove[1].NomeProva = "solo";
  Generale::ProvaSalvata[1] = 0;
  QuandoAperto([](CommonDialog::DialogoFile& d) {
    EXPECT_TRUE(d.SalvaCome());
    EXPECT_EQ(d.selectedFiles().value(0).section('/', -1), QStringLiteral("solo.zrv"));
    Nome(d, QStringLiteral("engine"));
    d.accept();
  });
  f.ChiamaSalvaCome(&f);
  const QString salvato = dir.filePath(QStringLiteral("engine.zrv"));
  EXPECT_TRUE(QFile::exists(salvato));
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
  EXPECT_EQ(Generale::Prove[1].NomeProva, "engine");

  // The same name again: asked; No keeps the dialog open.
  msg.Clear();
  msg.Answer(Platform::vbNo);
  bool aperto = false;
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    Nome(d, QStringLiteral("engine.zrv"));
    d.accept();
    aperto = d.isVisible();
    d.reject();
  });
  f.ChiamaSalvaCome(&f);
  EXPECT_TRUE(aperto);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "engine.zrv: " + LOADTXT2::Testo(LOADTXT2::MsgBox, 33));
  EXPECT_EQ(msg.Shown()[0].style, Platform::vbYesNo | Platform::vbExclamation);
}

TEST_F(ShellDialogs, SaveAsWithThreeTestsOffersTheSelectorAndStaysOpen) {
  FRMMENU f;
  Generale::ProvaCorrente = 3;
  const char* nomi[] = {"", "alpha", "beta", "gamma"};
  for (int i = 1; i <= 3; ++i) {
    Generale::Prove[static_cast<size_t>(i)].NomeProva = nomi[i];
    Generale::ProvaSalvata[static_cast<size_t>(i)] = 0;
  }
  bool rimasto = false;
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    FCD* p = d.Pannello();
    EXPECT_TRUE(p->FrameSelezione->isVisible());
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(p->OptCurva[static_cast<size_t>(i)]->isVisible(), i <= 3) << i;
    EXPECT_EQ(p->OptCurva[2]->text(), QStringLiteral("beta"));
    // The proposed name is the current test's, and that test is the one chosen.
    EXPECT_EQ(d.selectedFiles().value(0).section('/', -1), QStringLiteral("gamma.zrv"));
    EXPECT_EQ(CommonDialog::ProvaSelezionata, 3);
    EXPECT_TRUE(p->OptCurva[3]->isChecked());
    const int32_t c = Grafici::Opzioni.ColoriScale.ColoriProve[2];
    EXPECT_TRUE(p->OptCurva[2]->styleSheet().contains(
        QColor(Platform::ColorRed(c), Platform::ColorGreen(c), Platform::ColorBlue(c)).name()));
    QTest::mouseClick(p->OptCurva[2], Qt::LeftButton);
    EXPECT_EQ(CommonDialog::ProvaSelezionata, 2);
    EXPECT_EQ(d.selectedFiles().value(0).section('/', -1), QStringLiteral("beta.zrv"));
    d.accept();
    rimasto = d.isVisible();
    d.reject();
  });
  f.ChiamaSalvaCome(&f);
  EXPECT_TRUE(rimasto);
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("beta.zrv"))));
  EXPECT_EQ(Generale::ProvaSalvata[2], -1);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
}

TEST_F(ShellDialogs, CloseWithAnUnsavedTestWhoseSaveAsIsCancelledKeepsRunning) {
  FRMMENU f;
  Generale::ProvaCorrente = 2;
  Generale::ProvaSalvata[2] = 0;
  msg.Answer(Platform::vbYes); // quit?
  msg.Answer(Platform::vbYes); // save?
  QuandoAperto([](CommonDialog::DialogoFile& d) { d.reject(); });
  int16_t cancel = 0;
  f.Form_Unload(cancel); // no end: the test is still unsaved
  EXPECT_EQ(cancel, -1);
}

TEST_F(ShellDialogs, ToolbarSaveButtonOpensSaveAs) {
  FRMMENU f;
  Generale::DatiPresenti = -1;
  Generale::AbilitaMenu();
  ASSERT_TRUE(f.Pulsanti[4]->isEnabled());
  bool salvaCome = false;
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    salvaCome = d.SalvaCome();
    d.reject();
  });
  f.Pulsanti[4]->trigger();
  EXPECT_TRUE(salvaCome);
}

TEST_F(ShellDialogs, SaveWritesTheCurrentTestIntoItsOwnFileOnly) {
  for (const char* n : {"a", "b", "c"}) Progetto(n, true);
  const std::string cartella = Platform::ToLatin1(dir.path());
  auto nelFile = [&](const char* file) {
    QByteArray dati;
    DatiProva letta;
    EXPECT_TRUE(Platform::BinaryReader::LoadFile(dir.filePath(QString::fromLatin1(file)), dati));
    Platform::BinaryReader r(dati);
    EXPECT_TRUE(LoadSaveFile::LeggiDatiProva(r, letta));
    return letta;
  };
  FRMMENU f;
  CommonDialog::ApriFileMultipli(cartella, Nomi({"a.zrv", "b.zrv", "c.zrv"}));
  ASSERT_EQ(Generale::ProvaCorrente, 3);

  // Save As of test 1 (not the current one) under a new name, then Save.
  CommonDialog::ProvaSelezionata = 1;
  ASSERT_TRUE(CommonDialog::SalvaConNome(cartella, "first.zrv"));
  Generale::Prove[3].Note = "changed";
  f.ChiamaSalva();
  const DatiProva primo = nelFile("first.zrv");
  EXPECT_EQ(Platform::Trim(primo.NomeProva), "first") << "test 1's new file keeps test 1";
  EXPECT_EQ(Platform::Trim(primo.Note), "");
  const DatiProva c = nelFile("c.zrv");
  EXPECT_EQ(Platform::Trim(c.NomeProva), "c");
  EXPECT_EQ(Platform::Trim(c.Note), "changed");

  // A recent file that fails to open is not where Save writes: the damaged file stays.
  QFile rotto(dir.filePath(QStringLiteral("broken.zrv")));
  ASSERT_TRUE(rotto.open(QIODevice::WriteOnly));
  rotto.write("junk");
  rotto.close();
  std::string rottoPercorso = cartella + "/broken.zrv";
  LoadSaveFile::AggiungiRecente(rottoPercorso);
  f.AggiornaMenuRecenti();
  Generale::ProvaSalvata.fill(-1);
  msg.Clear();
  f.ApriRecente(1);
  EXPECT_FALSE(msg.Shown().empty());
  f.ChiamaSalva();
  QFile letto(dir.filePath(QStringLiteral("broken.zrv")));
  ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
  EXPECT_EQ(letto.readAll(), QByteArray("junk"));
}
