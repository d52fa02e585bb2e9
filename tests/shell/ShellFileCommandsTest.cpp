// The main window's file commands: New, Delete, the logo import, the recent files, and
// what the exit leaves behind.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <tuple>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/BinaryIO.h"
#include "platform/Path.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "project/CommonDialogForm.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/RecentFiles.h"
#include "shell/FRMMENU.h"

namespace {

QByteArray Leggi(const QString& f) {
  QFile file(f);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Vuoto() {
  ShellTest::StatoIniziale();
  Grafici::Opzioni = {};
  for (int i = 1; i <= LoadSaveFile::NumeroRecenti; ++i)
    Platform::DeleteSetting(App::ProductName + ".ini", LoadSaveFile::SezioneRecenti,
                            LoadSaveFile::ChiaveRecente + std::to_string(i));
}

// A program folder of its own with the language loaded and the first-run options file.
struct ShellFiles : ::testing::Test {
  ShellTest::CartellaPrivata cartella;
  QTemporaryDir& dir = cartella.dir;
  std::unique_ptr<FRMMENU> f;
  TestSupport::ScriptedMessages msg;

  void SetUp() override {
    Vuoto();
    LUCI::OpzioniPredefinite();
    f = std::make_unique<FRMMENU>();
    f->show();
    msg.Clear();
  }
  void TearDown() override {
    f.reset();
    Vuoto();
  }
  std::string Percorso(const char* nome) { return cartella.Percorso(nome); }
};

} // namespace

TEST_F(ShellFiles, NewWithCancelAtThePromptChangesNothing) {
  Generale::ProvaCorrente = 2;
  Generale::ProvaSalvata[2] = 0;
  Generale::DatiPresenti = -1;
  Generale::Prove[2].Manovellismo.Inserito = -1;
  msg.Answer(Platform::vbCancel);
  f->ChiamaNuovoFile();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 5));
  EXPECT_EQ(Generale::ProvaCorrente, 2);
  EXPECT_EQ(Generale::DatiPresenti, -1);
  EXPECT_EQ(Generale::Prove[2].Manovellismo.Inserito, -1);

  msg.Answer(Platform::vbNo);
  f->ChiamaNuovoFile();
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(Generale::DatiPresenti, 0);
  EXPECT_EQ(Generale::Prove[2].Manovellismo.Inserito, 0);
  EXPECT_TRUE(f->windowTitle().endsWith(Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::Menu, 1) + "]")));
}

TEST_F(ShellFiles, NewForgetsTheOpenedFileSoSaveCannotOverwriteIt) {
  const std::string vecchio = Percorso("old.zrv");
  {
    QFile file(Platform::PathToQString(vecchio));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
  }
  LoadSaveFile::CartellaCorrente = Platform::PathFromQString(dir.path());
  LoadSaveFile::NomeFileCorrente = "old.zrv";
  LoadSaveFile::PercorsoProva[1] = vecchio;
  Generale::FileCaricato = -1;
  Generale::ProvaSalvata[1] = 0;
  msg.Answer(Platform::vbNo); // do not save the old test
  f->ChiamaNuovoFile();
  EXPECT_EQ(LoadSaveFile::NomeFileCorrente, "");
  EXPECT_EQ(LoadSaveFile::PercorsoProva[1], "");
  EXPECT_EQ(Generale::FileCaricato, 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "the empty new test asks nothing at exit";

  // Save of the new test goes to Save As, cancelled here, never into old.zrv.
  bool salvaCome = false;
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    salvaCome = d.SalvaCome();
    d.reject();
  });
  f->ChiamaSalva();
  EXPECT_TRUE(salvaCome) << "Save As came up";
  EXPECT_EQ(Leggi(Platform::PathToQString(vecchio)), QByteArray("keep"));
}

TEST_F(ShellFiles, DeleteAsksAndRefusesOtherExtensions) {
  const std::string zrv = Percorso("engine.zrv"), txt = Percorso("notes.txt");
  for (const std::string& p : {zrv, txt}) {
    QFile file(Platform::PathToQString(p));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  msg.Answer(Platform::vbNo);
  f->EliminaProgetto(zrv);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].style, 52);
  EXPECT_NE(msg.Shown()[0].prompt.find(": " + Platform::PathInText(zrv) + ". "), std::string::npos);
  EXPECT_TRUE(QFile::exists(Platform::PathToQString(zrv)));

  msg.Clear();
  f->EliminaProgetto(txt);
  ASSERT_EQ(msg.Shown().size(), 1u); // no question after the refusal
  EXPECT_EQ(msg.Shown()[0].style, Platform::vbCritical);
  EXPECT_NE(msg.Shown()[0].prompt.find(".ZRV"), std::string::npos);
  EXPECT_TRUE(QFile::exists(Platform::PathToQString(txt)));

  // Through the command: the choice offers project files from the current folder.
  msg.Clear();
  msg.Answer(Platform::vbYes);
  FRMMENU::SceltaFile vista;
  f->ScegliFile = [&](const FRMMENU::SceltaFile& s) {
    vista = s;
    return zrv;
  };
  f->FileItem[8]->trigger();
  EXPECT_FALSE(QFile::exists(Platform::PathToQString(zrv)));
  EXPECT_EQ(vista.cartella, LoadSaveFile::CartellaCorrente);
  EXPECT_EQ(vista.titolo, LOADTXT2::Testo(LOADTXT2::Common, 16));
  EXPECT_EQ(vista.filtri, QStringList{QStringLiteral("ZARVEL (*.zrv)")});
}

TEST_F(ShellFiles, LogoImportSetsThenClearsAndRewritesOnlyTheOptionsRecord) {
  const QString file = Platform::PathToQString(LUCI::PercorsoOpzioni());
  const QByteArray prima = Leggi(file);
  ASSERT_EQ(prima.size(), DimensioneOpzioniGraficiFile + DimensioneOpzioniRiservaFile);
  // A change in memory that the import must not carry into the file.
  Grafici::Opzioni.Flag.Griglia = static_cast<int16_t>(Grafici::Opzioni.Flag.Griglia == 0 ? -1 : 0);

  int scelte = 0;
  std::string risposta;
  f->ScegliFile = [&](const FRMMENU::SceltaFile& s) {
    ++scelte;
    EXPECT_EQ(s.cartella, LoadSaveFile::CartellaProgramma);
    EXPECT_EQ(s.titolo, "Import logo") << "the menu item's words, in the program's language";
    return risposta;
  };

  // Cancelled: nothing changes, the file is not touched.
  f->ChiamaImportaLogo();
  EXPECT_EQ(scelte, 1);
  EXPECT_FALSE(f->FunzioniItem[3]->isChecked());
  EXPECT_EQ(Leggi(file), prima);

  // A path longer than the 50-character field is refused, not cut.
  risposta = "/" + std::string(60, 'l') + ".bmp";
  f->ChiamaImportaLogo();
  EXPECT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].title, risposta);
  EXPECT_EQ(Grafici::Opzioni.Stampa.LogoPresente, 0);
  EXPECT_EQ(Leggi(file), prima);

  // A name the Latin-1 field cannot hold whole is refused, never kept as another name.
  msg.Clear();
  risposta = Platform::PathFromQString(QStringLiteral("/img/\u0141\u00f3d\u017a/logo.bmp"));
  f->ChiamaImportaLogo();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 95));
  EXPECT_EQ(Platform::ShownText(msg.Shown()[0].title), QStringLiteral("/img/\u0141\u00f3d\u017a/logo.bmp"));
  EXPECT_EQ(Grafici::Opzioni.Stampa.LogoPresente, 0);
  EXPECT_EQ(Leggi(file), prima);

  // One within Latin-1 is kept as its Latin-1 text, as ever.
  risposta = Platform::PathFromQString(QStringLiteral("/img/caf\u00e9.bmp"));
  f->FunzioniItem[3]->trigger();
  EXPECT_EQ(Platform::Trim(Grafici::Opzioni.Stampa.FileLogo), "/img/caf\xe9.bmp");
  f->FunzioniItem[3]->trigger();

  risposta = "/img/logo.bmp";
  f->FunzioniItem[3]->trigger();
  EXPECT_TRUE(f->FunzioniItem[3]->isChecked());
  EXPECT_EQ(Grafici::Opzioni.Stampa.LogoPresente, -1);
  EXPECT_EQ(Platform::Trim(Grafici::Opzioni.Stampa.FileLogo), "/img/logo.bmp");
  QByteArray dopo = Leggi(file);
  ASSERT_EQ(dopo.size(), prima.size());
  EXPECT_EQ(dopo.mid(DimensioneOpzioniGraficiFile), prima.mid(DimensioneOpzioniGraficiFile));
  Platform::BinaryReader r(dopo);
  OpzioniGrafici letto;
  ASSERT_TRUE(LUCI::LeggiOpzioniGrafici(r, letto));
  EXPECT_EQ(letto.Stampa.LogoPresente, -1);
  EXPECT_EQ(Platform::Trim(letto.Stampa.FileLogo), "/img/logo.bmp");
  EXPECT_NE(letto.Flag.Griglia, Grafici::Opzioni.Flag.Griglia);

  // The second time clears without a dialog and writes the record back as it was.
  f->FunzioniItem[3]->trigger();
  EXPECT_EQ(scelte, 5);
  EXPECT_FALSE(f->FunzioniItem[3]->isChecked());
  EXPECT_EQ(Grafici::Opzioni.Stampa.LogoPresente, 0);
  EXPECT_EQ(Leggi(file), prima);
}

TEST_F(ShellFiles, RecentFileOpensIntoSlotOneAndAnUnreadableOneIsReportedAndDropped) {
  // A project written by the program, then three tests loaded.
  std::string cartella = Platform::PathFromQString(dir.path()), nome = "first.zrv";
  Generale::Prove[1].NomeProva = "first";
  int16_t uno = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(cartella, nome, uno));
  std::string mancante = Percorso("gone.zrv");
  LoadSaveFile::AggiungiRecente(mancante);
  f->AggiornaMenuRecenti();
  ASSERT_TRUE(f->FileItem[16]->isVisible());
  EXPECT_EQ(f->FileItem[16]->text(), Platform::PathToQString(mancante));
  EXPECT_FALSE(f->FileItem[18]->isVisible());

  Generale::ProvaCorrente = 3;
  Generale::ProvaSalvata.fill(-1);
  Generale::Prove[1].NomeProva = "other";
  Generale::ModoConfronto = -1;
  f->FileItem[17]->trigger(); // first.zrv, now second in the list
  EXPECT_EQ(Generale::FileCaricato, -1);
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(Platform::Trim(Generale::Prove[1].NomeProva), "first");
  EXPECT_EQ(Generale::ModoConfronto, 0);
  EXPECT_TRUE(msg.Shown().empty());

  // The missing file: text 24 with the path as title, out of the list, flags restored.
  Generale::ModoConfronto = -1;
  Generale::FileCaricato = 0;
  const auto elenco = LoadSaveFile::ElencoRecenti();
  const int16_t posizione = elenco[1] == mancante ? 1 : 2;
  f->ApriRecente(posizione);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(mancante));
  EXPECT_EQ(msg.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 24));
  EXPECT_EQ(Generale::ModoConfronto, -1);
  EXPECT_EQ(Generale::FileCaricato, 0);
  for (const std::string& p : LoadSaveFile::ElencoRecenti()) EXPECT_NE(p, mancante);
}

TEST_F(ShellFiles, CompareWithARecentFileFillsTheNextSlotAndNeverASeventh) {
  std::string cartella = Platform::PathFromQString(dir.path()), nome = "cmp.zrv";
  int16_t uno = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(cartella, nome, uno));
  Generale::DatiPresenti = -1;
  Generale::ProvaCorrente = 5;
  f->ComparaRecente(1);
  EXPECT_EQ(Generale::ProvaCorrente, 6);
  EXPECT_EQ(Generale::ModoConfronto, -1);
  EXPECT_TRUE(msg.Shown().empty()); // no save prompt when comparing

  Generale::FileCaricato = 0;
  f->ComparaRecente(1);
  EXPECT_EQ(Generale::ProvaCorrente, 6);
  EXPECT_EQ(Generale::FileCaricato, 0);
}

TEST_F(ShellFiles, ExitWritesTheOptionsAndLeavesNoPlainLanguageCopy) {
  const QString copia = Platform::PathToQString(LOADTXT2::FileLinguaTemporaneo);
  ASSERT_TRUE(QFile::exists(copia));
  QFile::remove(Platform::PathToQString(LUCI::PercorsoOpzioni()));
  msg.Answer(Platform::vbYes);
  int16_t cancel = 0;
  EXPECT_THROW(f->Form_Unload(cancel), Platform::ProgramEnded);
  EXPECT_FALSE(QFile::exists(copia));
  EXPECT_EQ(Leggi(Platform::PathToQString(LUCI::PercorsoOpzioni())).size(),
            DimensioneOpzioniGraficiFile + DimensioneOpzioniRiservaFile);
}

TEST_F(ShellFiles, DropDownEntryOfAFileThatFailsLeavesTheListSafely) {
  std::string mancante = Percorso("vanished.zrv");
  LoadSaveFile::AggiungiRecente(mancante);
  f->AggiornaMenuRecenti();
  auto* b = qobject_cast<QToolButton*>(f->Toolbar1->widgetForAction(f->Pulsanti[2]));
  ASSERT_NE(b, nullptr);
  QAction* voce = b->menu()->actions().value(0);
  ASSERT_NE(voce, nullptr);
  EXPECT_TRUE(voce->isVisible());
  EXPECT_EQ(voce->text(), Platform::PathToQString(mancante));
  voce->trigger(); // the open fails and the entry leaves the list during its own click
  EXPECT_EQ(msg.Shown().size(), 1u);
  EXPECT_FALSE(voce->isVisible());
  EXPECT_FALSE(f->FileItem[16]->isVisible());
}

// Three recent files, each test named after its file, picked from the toolbar's drop-down
// lists by the entries that name them (the list's newest first): Compare brings the test of
// the entry picked into the next slot, each in turn, and Open brings it into the first.
TEST_F(ShellFiles, EachRecentEntryPickedOpensOrComparesTheFileItNames) {
  const char* nomi[] = {"alfa", "beta", "gamma"};
  for (const char* n : nomi) {
    Generale::Prove[1] = DatiProva{};
    Generale::Prove[1].NomeProva = n;
    std::string cartella = Platform::PathFromQString(dir.path()), file = std::string(n) + ".zrv";
    int16_t uno = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(cartella, file, uno)) << n;
    std::string percorso = Percorso(file.c_str());
    LoadSaveFile::AggiungiRecente(percorso);
  }
  f->AggiornaMenuRecenti();
  // The entries of drop-down k (2 opens, 3 compares), newest first: gamma, beta, alfa.
  auto voce = [this](size_t k, int n) -> QAction* {
    auto* b = qobject_cast<QToolButton*>(f->Toolbar1->widgetForAction(f->Pulsanti[k]));
    EXPECT_NE(b, nullptr);
    QAction* a = b ? b->menu()->actions().value(n - 1) : nullptr;
    EXPECT_NE(a, nullptr);
    return a;
  };
  for (int n = 1; n <= 3; ++n)
    ASSERT_EQ(voce(3, n)->text(), Platform::PathToQString(Percorso((std::string(nomi[3 - n]) + ".zrv").c_str())));

  Generale::Prove[1] = DatiProva{};
  Generale::Prove[1].NomeProva = "loaded";
  Generale::ProvaCorrente = 1;
  Generale::DatiPresenti = -1;
  Generale::ProvaSalvata.fill(-1);
  // Compare: beta (the second entry) into slot 2, then alfa (the third) into slot 3.
  for (const auto& [n, slot, atteso] : {std::tuple{2, 2, "beta"}, std::tuple{3, 3, "alfa"}}) {
    SCOPED_TRACE(std::string("compare entry ") + std::to_string(n));
    voce(3, n)->trigger();
    ASSERT_EQ(Generale::ProvaCorrente, slot);
    EXPECT_EQ(Platform::Trim(Generale::Prove[size_t(slot)].NomeProva), atteso);
    EXPECT_TRUE(msg.Shown().empty());
  }
  EXPECT_EQ(Platform::Trim(Generale::Prove[1].NomeProva), "loaded");
  // Open: the entry now third in the list (the list moved as files were compared).
  const auto elenco = LoadSaveFile::ElencoRecenti();
  const std::string terzo = elenco[3];
  ASSERT_FALSE(terzo.empty());
  voce(2, 3)->trigger();
  ASSERT_EQ(Generale::FileCaricato, -1);
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(LoadSaveFile::PercorsoProva[1], terzo);
}
