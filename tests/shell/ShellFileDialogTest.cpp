// Open and Save As: several files into the test slots, the test selector, the save
// that keeps the dialog open, the preview legend and the panel's place; the dialogs'
// titles and buttons, the toolbar's drop-down arrows, the saved state after Compare.
// ZARVEL_SCREENSHOTS=<folder> saves pictures of the dialogs there.
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <type_traits>

#include "platform/Path.h"
#include "../project/ImportOlderFileWriter.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "graphs/CURVE.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "platform/Settings.h"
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
#include "project/ProveNonSalvate.h"
#include "project/RecentFiles.h"
#include "shell/FRMMENU.h"

namespace {

// Types a name into the dialog's name box, over what it held.
void Nome(CommonDialog::DialogoFile& d, const QString& nome) {
  auto* e = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(e, nullptr);
  e->selectAll();
  TestSupport::Digita(e, nome);
}

// Runs f on the file dialog (of type D) once it is shown (the dialog is modal).
template <class D = CommonDialog::DialogoFile> void QuandoAperto(std::type_identity_t<std::function<void(D&)>> f) {
  TestSupport::QuandoAperta<D>(f);
}

void Fotografa(QWidget& w, const char* nome) {
  const QByteArray cartella = qgetenv("ZARVEL_SCREENSHOTS");
  if (!cartella.isEmpty()) w.grab().save(QString::fromLocal8Bit(cartella) + "/" + nome);
}

// File > Save as the user chooses it: the menu item, which must be there to choose.
void Salva(QAction* voce) {
  ASSERT_TRUE(voce->isEnabled()) << "File > Save is greyed";
  voce->trigger();
}

using TestSupport::Digita;

// The name box of a file dialog chosen as a user does: a click into it, then all of its
// text selected with Ctrl+A, so that what is typed next replaces it.
QLineEdit* ScegliNome(CommonDialog::DialogoFile& d) {
  auto* e = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!e) return nullptr;
  ShellTest::Clicca(e);
  QTest::keyClick(d.windowHandle(), Qt::Key_A, Qt::ControlModifier);
  return e;
}

// Rectangle of w in the coordinates of the dialog d.
QRect In(const QWidget* w, const QWidget& d) { return QRect(w->mapTo(&d, QPoint(0, 0)), w->size()); }

struct ShellDialogs : ::testing::Test {
  ShellTest::CartellaPrivata cartella;
  QTemporaryDir& dir = cartella.dir;
  TestSupport::ScriptedMessages msg;

  void SetUp() override {
    LUCI::OpzioniPredefinite();
    ShellTest::StatoIniziale();
  }
  void TearDown() override { ShellTest::StatoIniziale(); }
  // A project file written by the program from slot 1, with or without crank data.
  void Progetto(const char* nome, bool manovella, const char* note = "") {
    DatiProva salvata = Generale::Prove[1];
    Generale::Prove[1] = DatiProva{};
    Generale::Prove[1].NomeProva = nome;
    Generale::Prove[1].Note = note;
    if (manovella) ShellTest::ManovellismoDiProva(Generale::Prove[1]);
    std::string c = Platform::PathFromQString(dir.path()), n = std::string(nome) + ".zrv";
    int16_t uno = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(c, n, uno));
    Generale::Prove[1] = salvata;
  }
  // The same with notes, and its bytes.
  QByteArray ProgettoConNote(const std::string& nome) {
    Progetto(nome.c_str(), true, "Port timing as raced in 2019.");
    QFile f(dir.filePath(QString::fromStdString(nome + ".zrv")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
  const std::string cartella = Platform::PathFromQString(dir.path());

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
    EXPECT_EQ(Platform::Trim(Generale::Prove[static_cast<size_t>(i)].NomeProva),
              std::string(1, static_cast<char>('a' + i - 1)));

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
    p->MostraAnteprima(Platform::PathFromQString(dir.path()), "previewed-engine-long.zrv");
    EXPECT_EQ(p->LblLeg[0]->text(), QStringLiteral("previ...-long")); // 21 characters, max 15
    EXPECT_EQ(p->LblLeg[1]->text().toStdString(),
              LOADTXT2::Testo(LOADTXT2::FrmMANOV, 3) + " " + Generale::EtichettaUnita[1] + ": 54.0");
    EXPECT_EQ(p->LblLeg[2]->text().toStdString(),
              LOADTXT2::Testo(LOADTXT2::FrmMANOV, 4) + " " + Generale::EtichettaUnita[1] + ": 54.5");
    p->MostraAnteprima(Platform::PathFromQString(dir.path()), "nocrank.zrv");
    EXPECT_TRUE(p->LblLeg[0]->text().isEmpty());
    // The loaded tests are untouched by browsing.
    EXPECT_TRUE(Generale::Prove[1].NomeProva.empty());
    Nome(d, QStringLiteral("previewed-engine-long.zrv"));
    d.accept();
    visto = true;
  });
  // A file whose crank page is complete goes on into the graph window.
  bool grafici = false;
  auto* g = new QTimer(&f);
  QObject::connect(g, &QTimer::timeout, [&grafici, g] {
    if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() == QLatin1String("CURVE")) {
      grafici = true;
      g->stop();
      static_cast<QDialog*>(w)->reject();
    }
  });
  g->start(20);
  f.ChiamaApri(-1);
  EXPECT_TRUE(grafici);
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

// Save As proposes the test it saves under its own file, in that file's folder, and
// names the test in its title: after New with an unsaved test, after an import into a
// used slot, and for each test the selector picks.
TEST_F(ShellDialogs, SaveAsProposesTheTestsOwnFileAndNamesItInTheTitle) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("motori")));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("vecchi")));
  const QString motori = dir.filePath(QStringLiteral("motori")), vecchi = dir.filePath(QStringLiteral("vecchi"));
  LoadSaveFile::CartellaCorrente = Platform::PathFromQString(motori);
  ShellTest::ApriMotore(2);
  LoadSaveFile::CartellaCorrente = Platform::PathFromQString(dir.path()); // the last folder used is another
  Generale::ProvaSalvata[1] = 0;
  FRMMENU f;
  f.show();
  struct Proposta {
    QString cartella, nome, titolo;
  };
  auto proposta = [](CommonDialog::DialogoFile& d) {
    return Proposta{d.directory().path(), d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                    d.windowTitle()};
  };
  Proposta vista;
  msg.Answer(Platform::vbYes); // save the changed tests?
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    vista = proposta(d);
    d.reject();
  });
  f.FileItem[1]->trigger(); // New
  EXPECT_EQ(vista.cartella.toStdString(), motori.toStdString());
  EXPECT_EQ(vista.nome.toStdString(), "rotante125.zrv");
  EXPECT_EQ(vista.titolo.toStdString(), "Save Test - 125 cm3 rotary valve, variable exhaust timing");
  ASSERT_EQ(Generale::ProvaSalvata[1], 0) << "cancelled: New stopped";

  // An older file imported over the opened engine: its name, in the older file's folder.
  ASSERT_TRUE(TestSupport::ScriviFile(vecchi + "/old.zrp", QByteArray::fromStdString(MotorePiccolo().Testo())));
  CommonDialog::ApriFileMultipli(Platform::PathFromQString(vecchi), "old.zrp");
  ASSERT_EQ(Generale::Prove[1].Manovellismo.Importato, -1);
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    vista = proposta(d);
    d.reject();
  });
  f.FileItem[7]->trigger();
  EXPECT_EQ(vista.cartella.toStdString(), vecchi.toStdString());
  EXPECT_EQ(vista.nome.toStdString(), "old.zrv");
  EXPECT_EQ(vista.titolo.toStdString(), "Save Test - old");

  // Two tests: the one the selector picks is proposed and named, and stays so after its save.
  Generale::ModoConfronto = -1;
  Generale::ProvaCorrente = 2;
  std::string cartellaMotori = Platform::PathFromQString(motori), rotante = "rotante125.zrv";
  LUCI::ApriProva(cartellaMotori, rotante);
  ASSERT_EQ(Generale::ProvaCorrente, 2);
  Proposta prima, scelta, dopo;
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    prima = proposta(d);
    QTest::mouseClick(d.Pannello()->OptCurva[1], Qt::LeftButton);
    scelta = proposta(d);
    d.setDirectory(vecchi); // beside the older file, where the user goes
    Nome(d, QStringLiteral("nuovo"));
    d.accept();
    dopo = proposta(d);
    d.reject();
  });
  f.FileItem[7]->trigger();
  EXPECT_EQ(prima.nome.toStdString(), "rotante125.zrv");
  EXPECT_EQ(prima.titolo.toStdString(), "Save Test - 125 cm3 rotary valve, variable exhaust timing");
  // The imported test has no file of its own: like a new test it is proposed under its
  // name in the folder used last.
  EXPECT_EQ(scelta.cartella.toStdString(), motori.toStdString());
  EXPECT_EQ(scelta.nome.toStdString(), "old.zrv");
  EXPECT_EQ(scelta.titolo.toStdString(), "Save Test - old");
  EXPECT_EQ(dopo.titolo.toStdString(), "Save Test - nuovo") << "the test just saved, under its new name";
  EXPECT_EQ(dopo.nome.toStdString(), "nuovo.zrv");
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
  const std::string cartella = Platform::PathFromQString(dir.path());
  auto nelFile = [&](const char* file) {
    QByteArray dati;
    DatiProva letta;
    EXPECT_TRUE(Platform::BinaryReader::LoadFile(dir.filePath(QString::fromLatin1(file)), dati,
                                                 LoadSaveFile::DimensioneMassimaFileProva()));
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
  Generale::SegnaProvaModificata(3);
  Salva(f.FileItem[6]);
  EXPECT_EQ(Generale::ProvaSalvata[3], -1) << "the test saved is marked saved";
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
  Salva(f.FileItem[6]);
  QFile letto(dir.filePath(QStringLiteral("broken.zrv")));
  ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
  EXPECT_EQ(letto.readAll(), QByteArray("junk"));
}

TEST_F(ShellDialogs, OpenDialogPanelTakesItsShareAndTheToggleStaysInPlace) {
  const QByteArray buono = ProgettoConNote("Kart 125 works");
  // The same file with a bore that is no number: damaged, so it has no preview.
  QByteArray rotto = buono;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float alesaggio = 54;
  const qsizetype dove = rotto.indexOf(QByteArray(reinterpret_cast<const char*>(&alesaggio), 4));
  ASSERT_GT(dove, 0);
  std::memcpy(rotto.data() + dove, &nan, 4);
  {
    QFile f(dir.filePath(QStringLiteral("damaged.zrv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rotto);
  }
  FRMMENU f;
  f.resize(1600, 1000);
  f.show();
  bool visto = false;
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    FCD* p = d.Pannello();
    auto* divisore = d.findChild<QSplitter*>(QStringLiteral("splitter"));
    ASSERT_TRUE(divisore);
    QWidget* lista = divisore->widget(divisore->indexOf(p) - 1);
    EXPECT_GE(d.width(), 1500);

    // The list area runs from the list's left edge to the panel's right one; the panel
    // takes half of it less 15 pixels, the graph on top and the 117-pixel legend below.
    // The dialog's layout settles after it shows: its share is waited for.
    const auto quota = [&] {
      const QRect l = In(lista, d), r = In(p, d);
      return std::abs(r.width() - ((r.right() - l.left() + 1) / 2 - 15)) <= 1;
    };
    (void)QTest::qWaitFor(quota, TestSupport::Attesa());
    const QRect rl = In(lista, d), rp = In(p, d);
    const int area = rp.right() - rl.left() + 1;
    EXPECT_NEAR(rp.width(), area / 2 - 15, 1) << "panel " << rp.width() << " of " << area;
    EXPECT_EQ(rp.top(), rl.top());
    EXPECT_EQ(rp.bottom(), rl.bottom());
    EXPECT_EQ(p->PicLegenda->height(), FCD::AltezzaLegenda);
    EXPECT_EQ(In(p->PicLegenda, d).bottom(), rl.bottom());
    EXPECT_EQ(In(p->Picture1, d).top(), rl.top());
    EXPECT_GE(p->TxtLegNote->width(), 150) << "the notes stand beside the legend lines";

    // The toggle sits beside the dialog's own tool buttons.
    auto* dettagli = d.findChild<QToolButton*>(QStringLiteral("detailModeButton"));
    ASSERT_TRUE(dettagli);
    const QRect tb = In(p->TB, d), rd = In(dettagli, d);
    EXPECT_EQ(tb.center().y(), rd.center().y());
    EXPECT_GE(tb.left() - rd.right() - 1, 5);
    EXPECT_LE(tb.left() - rd.right() - 1, 12);

    // Preview of a project file, then of a damaged one.
    p->MostraAnteprima(Platform::PathFromQString(dir.path()), "Kart 125 works.zrv");
    EXPECT_EQ(p->LblLeg[0]->text(), QStringLiteral("Kart 125 works"));
    EXPECT_FALSE(p->TxtLegNote->toPlainText().isEmpty());
    // The file list shows size and date whole.
    auto* albero = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(albero);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return albero->model()->rowCount(albero->rootIndex()) >= 2; }, TestSupport::Attesa()));
    const QModelIndex riga = albero->model()->index(0, 0, albero->rootIndex());
    // The columns fit their texts once the rows' details have come in.
    const auto intere = [&] {
      for (int c : {1, 3}) {
        const QString testo = riga.siblingAtColumn(c).data().toString();
        if (testo.isEmpty() || albero->header()->sectionSize(c) < albero->fontMetrics().horizontalAdvance(testo) + 4)
          return false;
      }
      return true;
    };
    (void)QTest::qWaitFor(intere, TestSupport::Attesa());
    for (int c : {1, 3}) {
      const QString testo = riga.siblingAtColumn(c).data().toString();
      ASSERT_FALSE(testo.isEmpty()) << c;
      EXPECT_GE(albero->header()->sectionSize(c), albero->fontMetrics().horizontalAdvance(testo) + 4)
          << "column " << c << " cuts \"" << testo.toStdString() << "\"";
    }
    Fotografa(d, "open-dialog.png");
    p->MostraAnteprima(Platform::PathFromQString(dir.path()), "damaged.zrv");
    EXPECT_TRUE(p->LblLeg[0]->text().isEmpty());
    EXPECT_TRUE(p->LblLeg[1]->text().isEmpty());

    // Off: the panel gives its room to the list and the toggle stays where it was.
    QTest::mouseClick(p->TB, Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return !p->isVisible() && lista->width() > rl.width() + rp.width() - 10; },
                          TestSupport::Attesa());
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(In(p->TB, d), tb);
    EXPECT_GT(lista->width(), rl.width() + rp.width() - 10);
    Fotografa(d, "open-dialog-preview-off.png");
    // On again: the share comes back.
    QTest::mouseClick(p->TB, Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return p->isVisible() && In(p, d) == rp; }, TestSupport::Attesa());
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(In(p, d), rp);
    EXPECT_EQ(In(p->TB, d), tb);
    visto = true;
    d.reject();
  });
  f.ChiamaApri(-1);
  EXPECT_TRUE(visto);
}

TEST_F(ShellDialogs, TitlesAndButtonsReadNaturally) {
  // The shipped language: the word for a test is plain, so titles and default names read well.
  EXPECT_EQ(LOADTXT2::Testo(LOADTXT2::Tab, 3), "Test");
  FRMMENU f;
  f.show();
  const struct {
    bool salva;
    const char* modo;
    const char* titolo;
  } casi[] = {{false, "Apri", "Open Test"}, {false, "Compara", "Compare with Test"}, {true, "", "Save Test"}};
  for (const auto& c : casi) {
    LoadSaveFile::ModoSalvaCome = c.salva ? -1 : 0;
    CommonDialog::DialogoFile d(&f, c.salva, c.modo);
    EXPECT_EQ(d.windowTitle(), QString::fromLatin1(c.titolo)) << "a test without a name: the plain title";
  }

  // Delete: the confirm button says what it does.
  bool visto = false;
  QuandoAperto<QFileDialog>([&](QFileDialog& d) {
    auto* pulsanti = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(pulsanti);
    QPushButton* ok = pulsanti->button(QDialogButtonBox::Open);
    if (!ok) ok = pulsanti->button(QDialogButtonBox::Save);
    ASSERT_TRUE(ok);
    EXPECT_EQ(QString(ok->text()).remove(u'&'), QStringLiteral("Delete")) << "its access key aside";
    EXPECT_EQ(d.windowTitle().toStdString(), LOADTXT2::Testo(LOADTXT2::Common, 16));
    Fotografa(d, "delete-dialog.png");
    visto = true;
    d.reject();
  });
  f.ChiamaElimina();
  EXPECT_TRUE(visto);
}

TEST_F(ShellDialogs, ToolbarArrowsDropTheirFrameWhenTheMenuCloses) {
  for (int k : {2, 3}) {
    FRMMENU f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* b = qobject_cast<QToolButton*>(f.Toolbar1->widgetForAction(f.Pulsanti[static_cast<size_t>(k)]));
    ASSERT_TRUE(b && b->menu());
    const QImage quieto = b->grab().toImage();
    const QPoint freccia(b->width() - 4, b->height() / 2);
    // The pointer comes onto the arrow (a window shown under a resting pointer may not
    // hear it arrive: the entry is then given by hand).
    QCursor::setPos(b->mapToGlobal(freccia));
    QTest::mouseMove(b, freccia - QPoint(2, 0));
    QTest::mouseMove(b, freccia);
    // Where the platform tells no entry, none comes however long one waits.
    (void)QTest::qWaitFor([b] { return b->underMouse(); }, 500);
    if (!b->underMouse()) {
      QEnterEvent entra(QPointF(freccia), QPointF(b->mapTo(&f, freccia)), QPointF(b->mapToGlobal(freccia)));
      QApplication::sendEvent(b, &entra);
      b->setAttribute(Qt::WA_UnderMouse, true);
    }
    ASSERT_TRUE(b->underMouse()) << k;
    // While the (empty) menu is open the pointer goes elsewhere; then the menu closes.
    auto altrove = [&f] {
      QCursor::setPos(f.mapToGlobal(QPoint(5, f.height() - 5)));
      QTest::mouseMove(&f, QPoint(5, f.height() - 5));
    };
    bool aperto = false;
    QTimer menu;
    menu.setInterval(10);
    QObject::connect(&menu, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activePopupWidget();
      if (!m) return;
      aperto = true;
      menu.stop();
      altrove();
      m->close();
    });
    menu.start();
    QTest::mousePress(b, Qt::LeftButton, {}, freccia);
    (void)QTest::qWaitFor([&] { return aperto && !QApplication::activePopupWidget(); }, TestSupport::Attesa());
    menu.stop();
    EXPECT_TRUE(aperto) << "button " << k << ": the arrow opened its menu";
    QTest::mouseMove(&f, QPoint(6, f.height() - 6));
    (void)QTest::qWaitFor([&] { return !b->underMouse() && b->grab().toImage() == quieto; }, TestSupport::Attesa());
    EXPECT_FALSE(b->underMouse()) << k;
    EXPECT_EQ(b->grab().toImage(), quieto) << "button " << k << " keeps a frame";
  }
}

TEST_F(ShellDialogs, ComparingIntoSlotTwoKeepsAnImportedTestUnsavedAndClosingAsks) {
  Progetto("other", true);
  const FileVecchio vecchio = MotorePiccolo();
  {
    QFile zrp(dir.filePath(QStringLiteral("old.zrp")));
    ASSERT_TRUE(zrp.open(QIODevice::WriteOnly));
    zrp.write(QByteArray::fromStdString(vecchio.Testo()));
  }
  FRMMENU f;
  f.show();
  const std::string c = Platform::PathFromQString(dir.path());
  // Open the older file, then compare a current one into slot 2, as the dialogs do.
  CommonDialog::ApriFileMultipli(c, "old.zrp");
  ASSERT_EQ(Generale::Prove[1].Manovellismo.Importato, -1);
  ASSERT_EQ(Generale::ProvaSalvata[1], 0);
  Generale::DatiPresenti = -1;
  Generale::ModoConfronto = -1;
  CommonDialog::ApriFileMultipli(c, "other.zrv");
  ASSERT_EQ(Generale::ProvaCorrente, 2);
  EXPECT_EQ(Generale::ProvaSalvata[2], -1);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0) << "the imported test was never saved";

  // Closing: the end is confirmed, then the unsaved test is asked about.
  msg.Clear();
  msg.Answer(Platform::vbYes);
  msg.Answer(Platform::vbCancel);
  int16_t cancel = 0;
  f.Form_Unload(cancel);
  EXPECT_EQ(cancel, -1);
  ASSERT_EQ(msg.Shown().size(), 2u);
  EXPECT_EQ(msg.Shown()[1].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 5));
}

// After a start with no folder kept, Open and Save As (the menu's, and so the outline
// editor's, which asks the same command) start in the user's documents, never in the
// program's folder; once a test is saved elsewhere, in that folder.
TEST_F(ShellDialogs, FirstDialogsStartInTheDocumentsThenInTheFolderUsed) {
  ShellTest::UtenteDiProva utente;
  for (const char* app : {"Mordax", "Zarvel"}) Platform::DeleteSetting(app, "System", "LastDirectory");
  Avvio::LeggiUltimaCartella();
  FRMMENU f;
  f.show();
  Generale::DatiPresenti = -1;
  Generale::AbilitaMenu();
  QString apri, salva, dopo;
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    apri = d.directory().path();
    d.reject();
  });
  f.FileItem[2]->trigger();
  EXPECT_EQ(apri.toStdString(), utente.Documenti().toStdString());
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    salva = d.directory().path();
    d.setDirectory(dir.path()); // the user goes to the engines' folder
    Nome(d, QStringLiteral("engine"));
    d.accept();
  });
  f.FileItem[7]->trigger();
  EXPECT_EQ(salva.toStdString(), utente.Documenti().toStdString());
  ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("engine.zrv"))));
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    dopo = d.directory().path();
    d.reject();
  });
  f.FileItem[7]->trigger();
  EXPECT_EQ(dopo.toStdString(), dir.path().toStdString());

  // The folder is kept across starts: the next start's dialogs open there.
  ShellTest::StatoIniziale();
  LoadSaveFile::CartellaCorrente.clear();
  Avvio::LeggiUltimaCartella();
  QString riavvio;
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    riavvio = d.directory().path();
    d.reject();
  });
  f.FileItem[2]->trigger();
  EXPECT_EQ(riavvio.toStdString(), dir.path().toStdString()) << "after a restart";
}

// File > Save chosen in the main window and in the graph window: the test changed since
// it was opened goes back into its own file, which then reads as the changed test, and
// the test counts as saved again.
TEST_F(ShellDialogs, FileSaveFromEitherWindowWritesTheTestAndMarksItSaved) {
  struct Caso {
    const char* finestra;
    std::function<void(FRMMENU&)> salva;
  };
  const Caso casi[] = {
      {"main window", [](FRMMENU& f) { Salva(f.FileItem[6]); }},
      {"graph window",
       [](FRMMENU& f) {
         bool vista = false;
         TestSupport::QuandoAperta<CURVE>([&vista](CURVE& c) {
           vista = true;
           Salva(c.FileItem[6]);
           c.FileItem[23]->trigger(); // Exit graphs
         });
         ASSERT_TRUE(f.GraficiItem[1]->isEnabled());
         f.GraficiItem[1]->trigger();
         EXPECT_TRUE(vista) << "the graph window came up";
       }},
  };
  const std::string cartella = Platform::PathFromQString(dir.path());
  const QString file = dir.filePath(QStringLiteral("engine.zrv"));
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.finestra);
    ShellTest::StatoIniziale();
    Progetto("engine", true);
    const QByteArray prima = TestSupport::Contenuto(file);
    FRMMENU f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    CommonDialog::ApriFileMultipli(cartella, Nomi({"engine.zrv"}));
    ASSERT_EQ(Generale::FileCaricato, -1);
    Generale::Prove[1].Note = "changed on the bench";
    Generale::SegnaProvaModificata(1);
    Generale::AbilitaMenu();
    ASSERT_EQ(Generale::ProvaSalvata[1], 0);
    c.salva(f);
    EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "the test saved is marked saved";
    EXPECT_TRUE(TestSupport::Contenuto(file) != prima) << "the file was written";
    QByteArray dati;
    DatiProva letta;
    ASSERT_TRUE(Platform::BinaryReader::LoadFile(file, dati, LoadSaveFile::DimensioneMassimaFileProva()));
    Platform::BinaryReader r(dati);
    ASSERT_TRUE(LoadSaveFile::LeggiDatiProva(r, letta));
    EXPECT_EQ(Platform::Trim(letta.Note), "changed on the bench");
    EXPECT_EQ(Platform::Trim(letta.NomeProva), "engine");
    EXPECT_TRUE(msg.Shown().empty()) << msg.Shown().front().prompt;
  }
}

// With several files selected in the Open dialog, by the pointer as a user selects them,
// the preview shows the first of the selection (the first name in the box), not the file
// clicked last; a single click previews that file.
TEST_F(ShellDialogs, PreviewOfSeveralSelectedFilesShowsTheFirst) {
  for (const char* n : {"first", "second", "third"}) Progetto(n, true);
  FRMMENU f;
  f.show();
  struct Passo {
    const char* file;
    Qt::KeyboardModifiers tasti;
    const char* anteprima;
  };
  const Passo passi[] = {
      {"second", Qt::NoModifier, "second"},
      {"third", Qt::ControlModifier, "second"},
      {"first", Qt::ControlModifier, "second"},
      {"first", Qt::NoModifier, "first"},
      {"third", Qt::ShiftModifier, "first"},
  };
  bool visto = false;
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    visto = true;
    QAbstractItemView* vista = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!vista || !vista->isVisible()) vista = d.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_TRUE(vista && vista->isVisible());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return vista->model()->rowCount(vista->rootIndex()) >= 3; }, TestSupport::Attesa()));
    auto riga = [&](const char* nome) {
      for (int r = 0; r < vista->model()->rowCount(vista->rootIndex()); ++r) {
        const QModelIndex i = vista->model()->index(r, 0, vista->rootIndex());
        if (i.data().toString() == QString::fromLatin1(nome) + ".zrv") return i;
      }
      return QModelIndex();
    };
    for (const Passo& p : passi) {
      const QModelIndex i = riga(p.file);
      ASSERT_TRUE(i.isValid()) << p.file;
      vista->scrollTo(i);
      QTest::mouseClick(d.windowHandle(), Qt::LeftButton, p.tasti,
                        vista->viewport()->mapTo(&d, vista->visualRect(i).center()));
      EXPECT_EQ(d.Pannello()->LblLeg[0]->text().toStdString(), p.anteprima)
          << "after a click on " << p.file << " with the keys " << p.tasti.toInt();
    }
    d.reject();
  });
  f.FileItem[2]->trigger();
  EXPECT_TRUE(visto);
}

// Saving under a name that differs from a recent file's only in letter case writes another
// file: both stay in the recent list of the File menu.
TEST_F(ShellDialogs, SavingANameThatDiffersOnlyInCaseKeepsTheOtherRecentFile) {
  Progetto("lamB", true);
  FRMMENU f;
  f.show();
  CommonDialog::ApriFileMultipli(Platform::PathFromQString(dir.path()), "lamB.zrv");
  ASSERT_EQ(Generale::FileCaricato, -1);
  Generale::AbilitaMenu();
  QuandoAperto([](CommonDialog::DialogoFile& d) {
    auto* e = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ShellTest::Clicca(e);
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("LAMB.zrv"));
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
  });
  Salva(f.FileItem[7]);
  ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("LAMB.zrv"))));
  ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("lamB.zrv"))));
  // The newest two entries (earlier tests of the same run may have left older ones).
  QStringList voci;
  for (int i = 16; i <= 21; ++i)
    if (f.FileItem[static_cast<size_t>(i)]->isVisible()) voci << f.FileItem[static_cast<size_t>(i)]->text();
  EXPECT_EQ(voci.mid(0, 2).join(u'|').toStdString(),
            (dir.filePath(QStringLiteral("LAMB.zrv")) + "|" + dir.filePath(QStringLiteral("lamB.zrv"))).toStdString());
}

// File > Open, the whole path of a file typed at once as soon as the dialog shows, then,
// with the folder listed, Return: the file typed opens, every time. The dialog proposes
// the file saved or opened last, its name selected in the name box, which takes the keys
// (by itself the first time; the second time the user clicks into the box and selects its
// text first). The proposed file's row, which the folder listing selects when it arrives,
// takes neither the place of what was typed nor the typed file's.
TEST_F(ShellDialogs, OpenTypedPathOpensTheTypedFileEveryTime) {
  Progetto("first-engine", true);
  Progetto("second-engine", true); // saved last: proposed by the first Open
  Progetto("third-engine", true);
  auto f = ShellTest::FinestraPrincipale();
  Generale::AbilitaMenu();
  int volta = 0;
  for (const char* nome : {"first-engine", "second-engine", "first-engine", "third-engine"}) {
    SCOPED_TRACE(nome);
    const bool clic = volta++ % 2 == 1;
    const QString percorso = dir.filePath(QString::fromLatin1(nome) + QStringLiteral(".zrv"));
    QString scritto;
    TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
      auto* e = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* lista = d.findChild<QAbstractItemView*>(QStringLiteral("listView"));
      ASSERT_TRUE(e && lista);
      if (clic) {
        ASSERT_TRUE(ScegliNome(d));
      }
      Digita(d.windowHandle(), percorso);
      ASSERT_TRUE(QTest::qWaitFor([&] { return lista->model()->rowCount(lista->rootIndex()) >= 3; },
                                  TestSupport::Attesa()))
          << "the folder is listed";
      scritto = e->text();
      QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    });
    TestSupport::QuandoAperta<CURVE>([](CURVE& c) { c.reject(); }); // after an open, the graphs
    ASSERT_TRUE(f->FileItem[2]->isEnabled());
    f->FileItem[2]->trigger();
    EXPECT_EQ(scritto.toStdString(), percorso.toStdString()) << "the box holds what was typed";
    EXPECT_EQ(Platform::Trim(Generale::Prove[1].NomeProva), nome) << "the file typed is the one opened";
    EXPECT_EQ(Generale::ProvaCorrente, 1) << "one file opened";
    EXPECT_EQ(LoadSaveFile::NomeFileCorrente, std::string(nome) + ".zrv");
  }
}

// A folder's name typed into the Open dialog and Return: the dialog enters the folder and
// empties the box for a name there, which then opens.
TEST_F(ShellDialogs, AFolderTypedIntoTheOpenDialogIsEnteredAndItsFileOpens) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  Progetto("inner", true);
  ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("inner.zrv")), dir.filePath(QStringLiteral("sub/inner.zrv"))));
  auto f = ShellTest::FinestraPrincipale();
  QString cartella, nomeDopo;
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    ASSERT_TRUE(ScegliNome(d));
    Digita(d.windowHandle(), QStringLiteral("sub"));
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    cartella = d.directory().absolutePath();
    nomeDopo = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    Digita(d.windowHandle(), QStringLiteral("inner.zrv"));
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
  });
  TestSupport::QuandoAperta<CURVE>([](CURVE& c) { c.reject(); });
  f->FileItem[2]->trigger();
  EXPECT_EQ(cartella.toStdString(), dir.filePath(QStringLiteral("sub")).toStdString()) << "the folder entered";
  EXPECT_TRUE(nomeDopo.isEmpty()) << "the box emptied: " << nomeDopo.toStdString();
  EXPECT_EQ(Platform::Trim(Generale::Prove[1].NomeProva), "inner");
}

// Save As with a name in a folder that does not exist: refused with a message that says
// so, the dialog stays for another name, no folder is made and the test keeps its name.
TEST_F(ShellDialogs, SaveAsIntoAFolderThatDoesNotExistIsRefused) {
  auto f = ShellTest::FinestraPrincipale();
  Generale::Prove[1].NomeProva = "engine";
  Generale::ProvaSalvata[1] = 0;
  Generale::DatiPresenti = -1;
  Generale::AbilitaMenu();
  bool aperto = false;
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    ASSERT_TRUE(ScegliNome(d));
    Digita(d.windowHandle(), QStringLiteral("nofolder/mike.zrv"));
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    aperto = d.isVisible();
    QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
  });
  f->FileItem[7]->trigger(); // File > Save As
  EXPECT_TRUE(aperto) << "the dialog stays for another name";
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nofolder")))) << "no folder made";
  EXPECT_EQ(Generale::Prove[1].NomeProva, "engine");
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 92));
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(Platform::PathFromQString(dir.filePath(QStringLiteral("nofolder")))));
  EXPECT_EQ(msg.Shown()[0].style & 0x70, Platform::vbCritical);
}

// A pipe, a sparse file of 2 GB and links that go round in a loop typed into the Open
// dialog while a test is loaded: the program never opens the pipe (it would wait for a
// writer for ever) nor reads the large file; each is refused with a message naming it, the
// pipe as no regular file, the large one with its size, the links as a loop, and the
// loaded test stays.
TEST_F(ShellDialogs, APipeOrAHugeFileTypedIntoTheOpenDialogIsRefusedAtOnce) {
  Progetto("engine", true);
  const QString pipe = dir.filePath(QStringLiteral("pipe.zrv"));
  TestSupport::TuboSorvegliato tubo(pipe);
  ASSERT_TRUE(tubo.Fatto());
  const QString huge = dir.filePath(QStringLiteral("huge.zrv"));
  {
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(2) << 30));
  }
  auto f = ShellTest::FinestraPrincipale();
  CommonDialog::ApriFileMultipli(Platform::PathFromQString(dir.path()), Nomi({"engine.zrv"}));
  ASSERT_EQ(Platform::Trim(Generale::Prove[1].NomeProva), "engine");
  Generale::AbilitaMenu();
  struct Caso {
    QString file;
    std::string atteso; // in the message
  };
  const QString giro = dir.filePath(QStringLiteral("loop.zrv"));
  ASSERT_TRUE(QFile::link(QStringLiteral("loop2.zrv"), giro));
  ASSERT_TRUE(QFile::link(QStringLiteral("loop.zrv"), dir.filePath(QStringLiteral("loop2.zrv"))));
  const Caso casi[] = {{pipe, LOADTXT2::Testo(LOADTXT2::MsgBox, 111)}, // not a regular file
                       {huge, LOADTXT2::Testo(LOADTXT2::MsgBox, 108) + "\n" + std::to_string(qint64(2) << 30)},
                       {giro, LOADTXT2::Testo(LOADTXT2::MsgBox, 114)}}; // links going round
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file.toStdString());
    msg.Clear();
    TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
      ASSERT_TRUE(ScegliNome(d));
      Digita(d.windowHandle(), c.file);
      QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    });
    ASSERT_TRUE(f->FileItem[2]->isEnabled());
    f->FileItem[2]->trigger();
    ASSERT_EQ(msg.Shown().size(), 1u);
    EXPECT_NE(msg.Shown()[0].title.find(Platform::PathInText(Platform::PathFromQString(c.file))), std::string::npos)
        << msg.Shown()[0].title;
    EXPECT_NE(msg.Shown()[0].prompt.find(c.atteso), std::string::npos) << msg.Shown()[0].prompt;
    EXPECT_EQ(Platform::Trim(Generale::Prove[1].NomeProva), "engine") << "the loaded test stays";
  }
  EXPECT_FALSE(tubo.Aperto()) << "the program opened the pipe";
}

// File > Open, a folder entered by its name typed into the name box, then six of its files
// picked by a click on the first and a shift-click on the last, as a user picks them: the
// name box names the six, the preview shows the first, and Open opens the six into the
// test slots (the first in place of the tests, the others compared).
TEST_F(ShellDialogs, SeveralFilesPickedInAFolderJustEnteredAllOpen) {
  const QStringList nomi = {"e1", "e2", "e3", "e4", "e5", "e6"};
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  for (const QString& n : nomi) {
    Progetto(n.toLatin1().constData(), true);
    ASSERT_TRUE(QFile::rename(dir.filePath(n + ".zrv"), dir.filePath("sub/" + n + ".zrv")));
  }
  Progetto("other", true); // the dialog opens in the folder above, on this file
  auto f = ShellTest::FinestraPrincipale();
  Generale::AbilitaMenu();
  QString box, anteprima;
  bool aperto = false, chiuso = false;
  QuandoAperto([&](CommonDialog::DialogoFile& d) {
    aperto = true;
    ASSERT_TRUE(ScegliNome(d));
    Digita(d.windowHandle(), QStringLiteral("sub"));
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    QAbstractItemView* vista = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!vista || !vista->isVisible()) vista = d.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_TRUE(vista && vista->isVisible());
    // The folder is listed in a worker thread, then sorted: the rows as the user sees them.
    const auto righe = [&] {
      QStringList r;
      for (int k = 0; k < vista->model()->rowCount(vista->rootIndex()); ++k)
        r << vista->model()->index(k, 0, vista->rootIndex()).data().toString().section('.', 0, 0);
      return r;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return righe() == nomi; }, TestSupport::Attesa()))
        << righe().join(' ').toStdString();
    const auto clic = [&](int riga, Qt::KeyboardModifiers tasti) {
      const QModelIndex i = vista->model()->index(riga, 0, vista->rootIndex());
      QTest::mouseClick(d.windowHandle(), Qt::LeftButton, tasti, vista->viewport()->mapTo(&d, vista->visualRect(i).center()));
    };
    clic(0, Qt::NoModifier);
    clic(5, Qt::ShiftModifier);
    box = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    anteprima = d.Pannello()->LblLeg[0]->text();
    ShellTest::Clicca(d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open));
    chiuso = !d.isVisible();
    if (!chiuso) d.reject();
  });
  TestSupport::QuandoAperta<CURVE>([](CURVE& c) { c.reject(); }); // after an open, the graphs
  f->FileItem[2]->trigger();
  ASSERT_TRUE(aperto);
  EXPECT_EQ(box.toStdString(), "\"e1.zrv\" \"e2.zrv\" \"e3.zrv\" \"e4.zrv\" \"e5.zrv\" \"e6.zrv\"");
  EXPECT_EQ(anteprima.toStdString(), "e1") << "the preview shows the first picked";
  EXPECT_TRUE(chiuso) << "Open did nothing";
  ASSERT_EQ(Generale::ProvaCorrente, 6) << "six tests loaded";
  for (int t = 1; t <= 6; ++t)
    EXPECT_EQ(Platform::Trim(Generale::Prove[size_t(t)].NomeProva), nomi[t - 1].toStdString()) << "slot " << t;
}
