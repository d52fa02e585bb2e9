// Folders and files named in any script, through the program's own windows and dialogs:
// Save As writes exactly the file named (a name Latin-1 cannot render included), Open and
// Save As work in such a folder, the captions and recent files show the real names, and
// the program starts from a folder so named.
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <tuple>

#include "../project/ImportOlderFileWriter.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/LOADTXT2.h"
#include "graphs/CURVE.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "project/AbilitaMenu.h"
#include "project/CommonDialogForm.h"
#include "project/FCD.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"

namespace {

const QString Lukasz = QStringLiteral("\u0141ukasz");
const QString Zukasz = QStringLiteral("\u017bukasz");
const QString Motori = QStringLiteral("\u041c\u043e\u0442\u043e\u0440\u044b");
const QString Motore = QStringLiteral("\u0434\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c");

// Keys typed as a keyboard of any script gives them: each key carries its character, and
// goes where the window sends it.
void Digita(QWindow* finestra, const QString& testo) {
  for (const QChar c : testo) QTest::sendKeyEvent(QTest::Click, finestra, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The name box chosen as a user does, its text selected so that what is typed replaces it.
void ScegliNome(CommonDialog::DialogoFile& d) {
  auto* e = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(e, nullptr);
  ShellTest::Clicca(e);
  QTest::keyClick(d.windowHandle(), Qt::Key_A, Qt::ControlModifier);
}

// The dialog's file list once the folder is listed, its preview panel shown, and its first
// row clicked as a user does: that row's name and the panel (null, and the test failed,
// when the list or the panel is not there).
FCD* CliccaPrimaRiga(CommonDialog::DialogoFile& d, QString& nome) {
  QAbstractItemView* lista = d.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!lista || !lista->isVisible()) lista = d.findChild<QAbstractItemView*>(QStringLiteral("listView"));
  FCD* pannello = d.Pannello();
  if (!(lista && lista->isVisible() && pannello)) {
    ADD_FAILURE() << "the dialog shows no file list or no preview panel";
    return nullptr;
  }
  if (!pannello->TB->isChecked()) ShellTest::Clicca(pannello->TB);
  if (!QTest::qWaitFor([&] { return lista->model()->rowCount(lista->rootIndex()) >= 1; }, TestSupport::Attesa())) {
    ADD_FAILURE() << "the folder is not listed";
    return nullptr;
  }
  const QModelIndex riga = lista->model()->index(0, 0, lista->rootIndex());
  nome = riga.data().toString();
  ShellTest::Clicca(lista->viewport(), lista->visualRect(riga).center());
  return pannello;
}

// The names in a folder, in the order of their characters.
QStringList Voci(const QString& cartella) {
  QStringList voci = QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  voci.sort();
  return voci;
}

struct ShellNames : ::testing::Test {
  ShellTest::CartellaPrivata cartella;
  QTemporaryDir dir;
  TestSupport::ScriptedMessages msg;

  void SetUp() override {
    LUCI::OpzioniPredefinite();
    ShellTest::StatoIniziale();
  }
  void TearDown() override { ShellTest::StatoIniziale(); }
  // A project file at the path, with its own notes and crank data when asked; slot 1 is
  // left as it was.
  void Progetto(const QString& percorso, const char* note, bool manovella) {
    const DatiProva salvata = Generale::Prove[1];
    Generale::Prove[1] = DatiProva{};
    Generale::Prove[1].Note = note;
    if (manovella) ShellTest::ManovellismoDiProva(Generale::Prove[1]);
    // Named as Save As names a test: the Latin-1 rendering of its file's name.
    Generale::Prove[1].NomeFile = Platform::ToLatin1(QFileInfo(percorso).fileName());
    Generale::Prove[1].NomeProva = Platform::ToLatin1(QFileInfo(percorso).completeBaseName());
    Generale::Prove[1].NomeProdotto = App::ProductName;
    Generale::Prove[1].Versione = LoadSaveFile::VersioneFile();
    // Written here, not by the program, so that the file is there whatever the program does.
    ASSERT_TRUE(TestSupport::ScriviFile(percorso, LoadSaveFile::ContenutoFileProva(1)));
    Generale::Prove[1] = salvata;
  }
  // File > Open with the path typed; the graphs that follow are closed.
  static void Apri(FRMMENU& f, const QString& percorso) {
    TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
      ScegliNome(d);
      Digita(d.windowHandle(), percorso);
      QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    });
    TestSupport::QuandoAperta<CURVE>([](CURVE& c) { c.reject(); });
    f.FileItem[2]->trigger();
  }
  // File > Save As with the name (or path) typed.
  static void SalvaCome(FRMMENU& f, const QString& nome) {
    TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
      ScegliNome(d);
      Digita(d.windowHandle(), nome);
      QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    });
    ASSERT_TRUE(f.FileItem[7]->isEnabled());
    f.FileItem[7]->trigger();
  }
};

} // namespace

// Save As typed "Łukasz.zrv" beside "Żukasz.zrv": exactly that file is written and the
// other left as it was, with no message; the test is shown as "Łukasz" and reopens from
// that file; saving over it asks, naming the real file.
TEST_F(ShellNames, SaveAsBesideANameOfOneLetterApartWritesExactlyTheNamedFile) {
  const QString zukasz = dir.filePath(Zukasz + ".zrv"), lukasz = dir.filePath(Lukasz + ".zrv");
  const QString inizio = dir.filePath(QStringLiteral("start.zrv"));
  Progetto(zukasz, "the other engine", true);
  Progetto(inizio, "this engine", true);
  const QByteArray altro = TestSupport::Contenuto(zukasz);
  ASSERT_FALSE(altro.isEmpty());
  auto f = ShellTest::FinestraPrincipale();
  Apri(*f, inizio);
  ASSERT_EQ(Generale::Prove[1].Note, "this engine");

  SalvaCome(*f, Lukasz + ".zrv");
  EXPECT_TRUE(msg.Shown().empty()) << (msg.Shown().empty() ? "" : msg.Shown()[0].prompt);
  EXPECT_EQ(Voci(dir.path()), (QStringList{QStringLiteral("start.zrv"), Lukasz + ".zrv", Zukasz + ".zrv"}));
  EXPECT_EQ(TestSupport::Contenuto(lukasz), LoadSaveFile::ContenutoFileProva(1));
  EXPECT_EQ(TestSupport::Contenuto(zukasz), altro) << "the other file is untouched";
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
  // The record keeps the name's Latin-1 rendering; the captions show the real name.
  EXPECT_EQ(Generale::Prove[1].NomeFile, "?ukasz.zrv");
  EXPECT_TRUE(f->windowTitle().contains(lukasz)) << f->windowTitle().toStdString();

  // Reopened by File > Open, the path typed: this file's test, not the other's.
  Apri(*f, zukasz);
  ASSERT_EQ(Generale::Prove[1].Note, "the other engine");
  Apri(*f, lukasz);
  EXPECT_TRUE(msg.Shown().empty()) << (msg.Shown().empty() ? "" : msg.Shown()[0].prompt);
  EXPECT_EQ(Generale::Prove[1].Note, "this engine");
  EXPECT_EQ(LoadSaveFile::NomeFileCorrente, Platform::PathFromQString(Lukasz + ".zrv"));
  EXPECT_TRUE(f->windowTitle().contains(lukasz)) << f->windowTitle().toStdString();
  EXPECT_EQ(f->FileItem[16]->text(), lukasz) << "the newest recent file, named as it is";
  EXPECT_EQ(f->FileItem[17]->text(), zukasz);

  // Save As over it: the dialog proposes it, the question names it; No writes nothing.
  msg.Answer(Platform::vbNo);
  QString proposto, titolo;
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    proposto = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    titolo = d.windowTitle();
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    d.reject();
  });
  f->FileItem[7]->trigger();
  EXPECT_EQ(proposto, Lukasz + ".zrv") << "Save As proposes the test's own file";
  EXPECT_TRUE(titolo.endsWith(" - " + Lukasz)) << titolo.toStdString();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(Platform::ShownText(msg.Shown()[0].prompt),
            Lukasz + ".zrv: " + Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::MsgBox, 33)));
  EXPECT_EQ(TestSupport::Contenuto(zukasz), altro);
}

// In a folder named in Cyrillic: a file picked in the Open dialog's list shows its preview
// and opens; the graph window lists it among the recent files by its real path; Save As
// writes a new file there.
TEST_F(ShellNames, OpenAndSaveAsInAFolderNamedInCyrillic) {
  const QString cartellaMotori = dir.filePath(Motori);
  ASSERT_TRUE(QDir().mkpath(cartellaMotori));
  const QString motore = cartellaMotori + "/" + Motore + ".zrv";
  Progetto(motore, "raced", true);
  LoadSaveFile::CartellaCorrente = Platform::PathFromQString(cartellaMotori);
  auto f = ShellTest::FinestraPrincipale();
  Generale::AbilitaMenu();

  bool anteprima = false;
  QString legenda;
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    QString riga;
    FCD* pannello = CliccaPrimaRiga(d, riga);
    ASSERT_NE(pannello, nullptr);
    EXPECT_EQ(riga, Motore + ".zrv");
    anteprima = QTest::qWaitFor([] { return CommonDialog::ProvaAnteprima.Note == "raced"; }, TestSupport::AttesaMs);
    legenda = pannello->LblLeg[0]->text();
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
  });
  QString recente;
  TestSupport::QuandoAperta<CURVE>([&](CURVE& c) {
    recente = c.FileItem[16]->text();
    c.reject();
  });
  f->FileItem[2]->trigger();
  EXPECT_TRUE(anteprima) << "the preview reads the file picked";
  EXPECT_EQ(legenda, Motore) << "the preview's legend names the test by its file's real name";
  EXPECT_TRUE(msg.Shown().empty()) << (msg.Shown().empty() ? "" : msg.Shown()[0].prompt);
  EXPECT_EQ(Generale::Prove[1].Note, "raced");
  EXPECT_EQ(recente, "1 " + motore) << "the graph window's recent files";
  EXPECT_EQ(f->FileItem[16]->text(), motore) << "the main window's recent files";

  // Save As under a new name in the same folder.
  const QString copia = cartellaMotori + QStringLiteral("/\u043a\u043e\u043f\u0438\u044f.zrv");
  SalvaCome(*f, copia);
  EXPECT_TRUE(msg.Shown().empty()) << (msg.Shown().empty() ? "" : msg.Shown()[0].prompt);
  EXPECT_EQ(TestSupport::Contenuto(copia), LoadSaveFile::ContenutoFileProva(1));
  EXPECT_EQ(Voci(cartellaMotori), (QStringList{Motore + ".zrv", QFileInfo(copia).fileName()}));

  // Compare: the first file again, beside the copy; Save As with both offers each under
  // its file's real name.
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    ScegliNome(d);
    Digita(d.windowHandle(), motore);
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
  });
  TestSupport::QuandoAperta<CURVE>([](CURVE& c) { c.reject(); });
  msg.Answer(Platform::vbNo); // no third test
  f->FileItem[3]->trigger();
  ASSERT_EQ(msg.Shown().size(), 1u) << "only the question for a further test";
  EXPECT_EQ(msg.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 6));
  ASSERT_EQ(Generale::ProvaCorrente, 2);
  EXPECT_EQ(Platform::PathToQString(LoadSaveFile::PercorsoProva[2]), motore);
  QStringList scelte;
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    for (size_t t = 1; t <= 2; ++t) scelte << d.Pannello()->OptCurva[t]->text();
    d.reject();
  });
  f->FileItem[7]->trigger();
  EXPECT_EQ(scelte, (QStringList{QFileInfo(copia).completeBaseName(), Motore}));
}

// A name within Latin-1 is kept in the record as it always was: the saved file's bytes are
// those of a test whose name was set as a Latin-1 text, byte for byte.
TEST_F(ShellNames, ANameWithinLatin1IsStoredAsBefore) {
  Progetto(dir.filePath(QStringLiteral("start.zrv")), "", true);
  auto f = ShellTest::FinestraPrincipale();
  Apri(*f, dir.filePath(QStringLiteral("start.zrv")));
  for (const QString& nome : {QStringLiteral("motore_\u00e8"), QStringLiteral("caf\u00e9 with space")}) {
    SCOPED_TRACE(nome.toStdString());
    const QString percorso = dir.filePath(nome + ".zrv");
    SalvaCome(*f, nome + ".zrv");
    EXPECT_EQ(Generale::Prove[1].NomeFile, Platform::ToLatin1(nome + ".zrv"));
    EXPECT_EQ(Generale::Prove[1].NomeProva, Platform::ToLatin1(nome));
    // The file holds the names' Latin-1 bytes, as ever, never the path's own.
    const QByteArray contenuto = TestSupport::Contenuto(percorso);
    EXPECT_EQ(contenuto, LoadSaveFile::ContenutoFileProva(1));
    EXPECT_TRUE(contenuto.contains(nome.toLatin1() + ".zrv"));
    EXPECT_FALSE(contenuto.contains(nome.toUtf8()));
    EXPECT_TRUE(f->windowTitle().contains(percorso)) << f->windowTitle().toStdString();
    EXPECT_EQ(f->FileItem[16]->text(), percorso);
  }
}

// The program copied into a folder "Łódź/bin", started with a home and a temporary folder
// named beyond Latin-1: it loads its language, shows its main window and writes its
// options file and language copy into that folder, nowhere else.
TEST(ShellProgramFolder, TheProgramStartsFromAFolderNamedInAnyScript) {
  QTemporaryDir radice, runtime;
  const QString bin = radice.path() + QStringLiteral("/\u0141\u00f3d\u017a/bin");
  const QString casa = radice.path() + QStringLiteral("/home-\u0141ukasz");
  const QString temporanea = radice.path() + QStringLiteral("/\u65e5\u672c");
  for (const QString& c : {bin, casa, temporanea, casa + "/config"}) ASSERT_TRUE(QDir().mkpath(c));
  for (const char* file : {"zarvel", "Zarvel.lng", "prest.ini"})
    ASSERT_TRUE(QFile::copy(TestSupport::ProgramDir() + "/" + file, bin + "/" + file)) << file;
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), casa + "/config");
  env.insert(QStringLiteral("HOME"), casa);
  env.insert(QStringLiteral("TMPDIR"), temporanea);
  env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zarvel.shell.info=true"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(bin + "/zarvel", {});
  QByteArray uscita;
  QElapsedTimer t;
  t.start();
  while (!uscita.contains("main window shown") && p.state() != QProcess::NotRunning &&
         t.elapsed() < TestSupport::AttesaMs) {
    p.waitForReadyRead(100);
    uscita += p.readAll();
  }
  EXPECT_TRUE(uscita.contains("main window shown")) << uscita.toStdString();
  EXPECT_FALSE(uscita.contains("File not Found")) << uscita.toStdString();
  EXPECT_EQ(QFileInfo(bin + "/Zarvel.ini").size(), 702) << "the options file in the program folder";
  EXPECT_TRUE(QFile::exists(bin + "/Zarvel@@.lng")) << "the language's working copy";
  EXPECT_EQ(Voci(radice.path()), (QStringList{QStringLiteral("home-\u0141ukasz"), QStringLiteral("\u0141\u00f3d\u017a"),
                                              QStringLiteral("\u65e5\u672c")}))
      << "nothing written under another name";
  p.kill();
  p.waitForFinished(TestSupport::AttesaMs);
}

// File > Exit's question for a changed test read from a folder named in Cyrillic: Save As proposes
// the test's own file there, and a new name typed is written exactly so before the end.
TEST_F(ShellNames, ExitsSaveQuestionSavesUnderTheNameTyped) {
  const QString cartellaMotori = dir.filePath(Motori);
  ASSERT_TRUE(QDir().mkpath(cartellaMotori));
  const QString motore = cartellaMotori + "/" + Motore + ".zrv";
  Progetto(motore, "raced", true);
  auto f = ShellTest::FinestraPrincipale();
  Apri(*f, motore);
  ASSERT_EQ(Generale::FileCaricato, -1);
  Generale::SegnaProvaModificata(1); // as a page's change marks it
  msg.Answer(Platform::vbYes);       // quit?
  msg.Answer(Platform::vbYes);       // save?
  QString proposto;
  const QString nuovo = cartellaMotori + QStringLiteral("/\u043d\u043e\u0432\u044b\u0439.zrv");
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    proposto = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    ScegliNome(d);
    Digita(d.windowHandle(), nuovo);
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
  });
  EXPECT_THROW(f->FileItem[23]->trigger(), Platform::ProgramEnded) << "File > Exit ends once the test is saved";
  EXPECT_EQ(proposto, Motore + ".zrv");
  EXPECT_EQ(TestSupport::Contenuto(nuovo), LoadSaveFile::ContenutoFileProva(1));
  EXPECT_EQ(Voci(cartellaMotori), (QStringList{Motore + ".zrv", QFileInfo(nuovo).fileName()}));
}

// File > Delete through its dialog: the question names the real file, and only that file
// goes; the one whose name differs in one letter beyond Latin-1 stays.
TEST_F(ShellNames, DeleteRemovesOnlyTheFileNamed) {
  const QString lukasz = dir.filePath(Lukasz + ".zrv"), zukasz = dir.filePath(Zukasz + ".zrv");
  Progetto(lukasz, "", false);
  Progetto(zukasz, "", false);
  LoadSaveFile::CartellaCorrente = Platform::PathFromQString(dir.path());
  auto f = ShellTest::FinestraPrincipale();
  msg.Answer(Platform::vbYes);
  TestSupport::QuandoAperta<QFileDialog>([&](QFileDialog& d) {
    auto* e = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(e, nullptr);
    ShellTest::Clicca(e);
    Digita(d.windowHandle(), lukasz);
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
  });
  f->FileItem[8]->trigger();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_TRUE(Platform::ShownText(msg.Shown()[0].prompt).contains(": " + lukasz + ". "))
      << Platform::ShownText(msg.Shown()[0].prompt).toStdString();
  EXPECT_EQ(Voci(dir.path()), QStringList{Zukasz + ".zrv"});
}

// An older file named beyond Latin-1, opened by File > Open and saved by File > Save: the
// Save dialog's title, test list and name box name it by its real name, and Save writes
// exactly that name with the current extension; the record keeps the rendering alone.
TEST_F(ShellNames, AnOlderFileNamedBeyondLatin1IsSavedUnderItsRealName) {
  const QString nome = Lukasz + QStringLiteral("-\u0441\u0442\u0430\u0440\u044b\u0439");
  const QString vecchio = dir.filePath(nome + ".zrp");
  ASSERT_TRUE(TestSupport::ScriviFile(vecchio, QByteArray::fromStdString(MotorePiccolo().Testo())));
  auto f = ShellTest::FinestraPrincipale();
  Apri(*f, vecchio);
  ASSERT_EQ(Generale::Prove[1].Manovellismo.Importato, -1);
  EXPECT_EQ(Generale::Prove[1].NomeProva, Platform::ToLatin1(nome)) << "the record's field: its rendering";
  QString titolo, proposto, inLista;
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    titolo = d.windowTitle();
    proposto = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    inLista = d.Pannello()->OptCurva[1]->text();
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
  });
  f->FileItem[6]->trigger(); // File > Save: a test with no file of its own asks its name
  EXPECT_TRUE(titolo.endsWith(" - " + nome)) << titolo.toStdString();
  EXPECT_EQ(proposto, nome + ".zrv");
  EXPECT_EQ(inLista, nome);
  EXPECT_EQ(Voci(dir.path()), (QStringList{nome + ".zrp", nome + ".zrv"}));
  EXPECT_EQ(TestSupport::Contenuto(dir.filePath(nome + ".zrv")), LoadSaveFile::ContenutoFileProva(1));
  EXPECT_TRUE(f->windowTitle().contains(dir.filePath(nome + ".zrv"))) << f->windowTitle().toStdString();
  EXPECT_EQ(f->FileItem[16]->text(), dir.filePath(nome + ".zrv")) << "the newest recent file";
}

// A name holding double quotes, which the file dialog otherwise reads as marks around
// several names: typed into Open it opens that one file, and picked from the list it shows
// its preview.
TEST_F(ShellNames, ANameWithDoubleQuotesOpensTypedAndShowsItsPreviewPicked) {
  const QString nome = QStringLiteral("\"a\" b.zrv");
  const QString percorso = dir.filePath(nome);
  Progetto(percorso, "quoted", true);
  LoadSaveFile::CartellaCorrente = Platform::PathFromQString(dir.path());
  auto f = ShellTest::FinestraPrincipale();
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    ScegliNome(d);
    Digita(d.windowHandle(), nome);
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
  });
  TestSupport::QuandoAperta<CURVE>([](CURVE& c) { c.reject(); });
  f->FileItem[2]->trigger();
  EXPECT_TRUE(msg.Shown().empty()) << (msg.Shown().empty() ? "" : msg.Shown()[0].prompt);
  EXPECT_EQ(Generale::Prove[1].Note, "quoted");
  EXPECT_EQ(Platform::PathToQString(LoadSaveFile::PercorsoProva[1]), percorso);

  Generale::Prove[1].Note.clear();
  CommonDialog::ProvaAnteprima = DatiProva{};
  bool anteprima = false;
  QString legenda;
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    QString riga;
    FCD* pannello = CliccaPrimaRiga(d, riga);
    ASSERT_NE(pannello, nullptr);
    EXPECT_EQ(riga, nome);
    anteprima = QTest::qWaitFor([] { return CommonDialog::ProvaAnteprima.Note == "quoted"; }, TestSupport::AttesaMs);
    legenda = pannello->LblLeg[0]->text();
    d.reject();
  });
  f->FileItem[2]->trigger();
  EXPECT_TRUE(anteprima) << "the preview reads the file picked";
  EXPECT_EQ(legenda, QStringLiteral("\"a\" b"));
}

// A name whose bytes are not UTF-8 text cannot be listed by the dialogs: they say so under
// the list, naming it with its odd byte written out.
TEST_F(ShellNames, ANameThatIsNotUtf8IsNamedUnderTheList) {
  const std::string cartella = Platform::PathFromQString(dir.path());
  {
    std::ofstream f(cartella + "/x\xff.zrv", std::ios::binary);
    ASSERT_TRUE(f.good());
    f << "x";
  }
  Progetto(dir.filePath(QStringLiteral("y.zrv")), "", true);
  auto f = ShellTest::FinestraPrincipale();
  Apri(*f, dir.filePath(QStringLiteral("y.zrv"))); // so that Save As has a test to save
  ASSERT_EQ(LoadSaveFile::CartellaCorrente, cartella);
  for (QAction* voce : {f->FileItem[2], f->FileItem[7]}) {
    QString sotto;
    bool visibile = false;
    TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
      visibile = d.NomiNascosti()->isVisible();
      sotto = d.NomiNascosti()->text();
      d.reject();
    });
    voce->trigger();
    EXPECT_TRUE(visibile) << voce->text().toStdString();
    EXPECT_EQ(sotto, Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::Common, 61)) + QStringLiteral(" x\\xFF.zrv"));
  }
  // Removed by its bytes: the temporary folder, which names files through Qt, cannot.
  EXPECT_TRUE(std::filesystem::remove(cartella + "/x\xff.zrv"));
}

// Names as long as the file system holds a name (255 bytes), in Polish and in Japanese:
// Save As writes the test under such a name, the next File > Save writes that file again,
// Save As over it (answered Yes) replaces it, the graph page prints to a PDF file named as
// long, and no other file is left in the folder.
TEST_F(ShellNames, NamesAsLongAsTheFileSystemHoldsSaveAndPrint) {
  const QString nomi[] = {QString(125, QChar(0x0141)) + QStringLiteral("a"),  // 250 + 1 bytes, and ".zrv"
                          QString(83, QChar(0x8a66)) + QStringLiteral("ab")}; // 249 + 2 bytes, and ".zrv"
  const QString inizio = dir.filePath(QStringLiteral("start.zrv"));
  Progetto(inizio, "this engine", true);
  auto f = ShellTest::FinestraPrincipale();
  Apri(*f, inizio);
  QStringList attesi{QStringLiteral("start.zrv")};
  for (const QString& nome : nomi) {
    const QString file = nome + QStringLiteral(".zrv");
    SCOPED_TRACE(file.toStdString());
    ASSERT_EQ(Platform::PathFromQString(file).size(), 255u);
    const QString percorso = dir.filePath(file);
    msg.Clear();
    SalvaCome(*f, file);
    EXPECT_TRUE(msg.Shown().empty()) << (msg.Shown().empty() ? "" : msg.Shown()[0].prompt);
    EXPECT_EQ(TestSupport::Contenuto(percorso), LoadSaveFile::ContenutoFileProva(1));
    EXPECT_EQ(Platform::PathToQString(LoadSaveFile::PercorsoProva[1]), percorso);

    // Changed, then File > Save: the same file written again.
    Generale::Prove[1].Note = "changed, then saved";
    Generale::SegnaProvaModificata(1);
    f->FileItem[6]->trigger();
    EXPECT_TRUE(msg.Shown().empty()) << (msg.Shown().empty() ? "" : msg.Shown()[0].prompt);
    EXPECT_EQ(TestSupport::Contenuto(percorso), LoadSaveFile::ContenutoFileProva(1));
    EXPECT_EQ(Generale::ProvaSalvata[1], -1);

    // Save As over it: asked, answered Yes, replaced.
    Generale::Prove[1].Note = "changed again, saved over";
    Generale::SegnaProvaModificata(1);
    msg.Answer(Platform::vbYes);
    SalvaCome(*f, file);
    ASSERT_EQ(msg.Shown().size(), 1u) << "only the question whether to replace it";
    EXPECT_EQ(msg.Shown()[0].prompt,
              Platform::PathInText(Platform::PathFromQString(file)) + ": " + LOADTXT2::Testo(LOADTXT2::MsgBox, 33));
    EXPECT_EQ(TestSupport::Contenuto(percorso), LoadSaveFile::ContenutoFileProva(1));
    attesi << file;

    // The graph page printed to a PDF file named as long.
    const QString nomePdf = nome + QString(255 - 4 - int(Platform::PathFromQString(nome).size()), QLatin1Char('p')) +
                            QStringLiteral(".pdf");
    ASSERT_EQ(Platform::PathFromQString(nomePdf).size(), 255u);
    Grafici::StampaSuFilePdf(dir.filePath(nomePdf));
    msg.Clear();
    msg.Answer(Platform::vbYes);
    {
      CURVE grafici(f.get());
      grafici.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&grafici));
      grafici.FileItem[12]->trigger();
    }
    Grafici::StampaSuStampanteDiSistema();
    ASSERT_EQ(msg.Shown().size(), 1u) << "only the question whether to print: " << msg.Shown().back().prompt;
    EXPECT_EQ(msg.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 12));
    EXPECT_TRUE(TestSupport::PdfIntegro(dir.filePath(nomePdf), 1));
    attesi << nomePdf;
  }
  attesi.sort();
  EXPECT_EQ(Voci(dir.path()), attesi) << "no temporary file left";
}

// Names holding double quotes, which the file dialog reads as marks around several names,
// picked from the Open dialog's list, both in a folder freshly listed and when the dialog
// proposes the file (the test open comes from it): the Open button is enabled as for any
// file picked, and opens that one file.
TEST_F(ShellNames, ANameWithDoubleQuotesPickedFromTheListOpensWithTheOpenButton) {
  for (const QString& nome : {QStringLiteral("a\"b.zrv"), QStringLiteral("\"a\" b.zrv"), QStringLiteral("x \"q\".zrv"),
                              QStringLiteral("\"a.zrv")}) {
    ASSERT_TRUE(QDir(dir.path()).removeRecursively() && QDir().mkpath(dir.path()));
    Progetto(dir.filePath(nome), "quoted", true);
    for (const bool proposto : {false, true}) {
      SCOPED_TRACE(nome.toStdString() + (proposto ? ", proposed" : ", listed"));
      ShellTest::StatoIniziale();
      LoadSaveFile::CartellaCorrente = Platform::PathFromQString(dir.path());
      if (proposto) LoadSaveFile::NomeFileCorrente = Platform::PathFromQString(nome);
      msg.Clear();
      auto f = ShellTest::FinestraPrincipale();
      bool abilitato = false;
      TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
        QString riga;
        ASSERT_NE(CliccaPrimaRiga(d, riga), nullptr);
        ASSERT_EQ(riga, nome);
        auto* pulsanti = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(pulsanti, nullptr);
        QPushButton* apri = pulsanti->button(QDialogButtonBox::Open);
        ASSERT_NE(apri, nullptr);
        abilitato = apri->isEnabled();
        if (abilitato) ShellTest::Clicca(apri);
        if (d.isVisible()) d.reject();
      });
      TestSupport::QuandoAperta<CURVE>([](CURVE& c) { c.reject(); });
      f->FileItem[2]->trigger();
      EXPECT_TRUE(abilitato) << "the Open button takes the name picked";
      EXPECT_TRUE(msg.Shown().empty()) << (msg.Shown().empty() ? "" : msg.Shown()[0].prompt);
      EXPECT_EQ(Generale::Prove[1].Note, "quoted");
      EXPECT_EQ(Platform::PathToQString(LoadSaveFile::PercorsoProva[1]), dir.filePath(nome));
    }
  }
}

// The note naming files that are not UTF-8 text follows the folder shown however it was
// reached: folders typed into the name box (with Return), in the Open and in the Save
// dialog, each show their own note, or none.
TEST_F(ShellNames, TheNoteOfNamesNotUtf8FollowsAFolderTyped) {
  const std::string cartella = Platform::PathFromQString(dir.path());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pulita")));
  const QString pulita = dir.filePath(QStringLiteral("pulita"));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("strana")));
  const QString strana = dir.filePath(QStringLiteral("strana"));
  const std::string dispari = cartella + "/strana/x\xff.zrv";
  {
    std::ofstream f(dispari, std::ios::binary);
    ASSERT_TRUE(f.good());
    f << "x";
  }
  Progetto(dir.filePath(QStringLiteral("y.zrv")), "", true);
  auto f = ShellTest::FinestraPrincipale();
  Apri(*f, dir.filePath(QStringLiteral("y.zrv"))); // so that Save As has a test to save
  const QString nota = Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::Common, 61)) + QStringLiteral(" x\\xFF.zrv");
  for (QAction* voce : {f->FileItem[2], f->FileItem[7]}) {
    SCOPED_TRACE(voce->text().toStdString());
    int visti = 0;
    TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
      for (const QString& c : {strana, pulita, strana}) {
        SCOPED_TRACE(c.toStdString());
        ScegliNome(d);
        Digita(d.windowHandle(), c);
        QTest::keyClick(d.windowHandle(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.directory().absolutePath() == c; }, TestSupport::Attesa()))
            << "the folder typed is not shown: " << d.directory().absolutePath().toStdString();
        EXPECT_EQ(d.NomiNascosti()->isVisible(), c == strana);
        EXPECT_EQ(d.NomiNascosti()->text(), c == strana ? nota : QString());
        ++visti;
      }
      d.reject();
    });
    voce->trigger();
    EXPECT_EQ(visti, 3);
  }
  EXPECT_TRUE(std::filesystem::remove(dispari));
}

// A test named at length (107 characters) in the Save dialog's test selection: the file
// list keeps the width it has beside a test of a short name; the selector shows the name
// cut short and the whole of it as its hint.
TEST_F(ShellNames, ALongTestNameLeavesTheSaveDialogsFileListItsWidth) {
  Progetto(dir.filePath(QStringLiteral("y.zrv")), "", true);
  auto f = ShellTest::FinestraPrincipale();
  Apri(*f, dir.filePath(QStringLiteral("y.zrv")));
  const std::string lungo =
      "125 cm3 reed valve with stop plate into the crankcase, expansion chamber of the 2004 season, second version";
  auto larghezze = [&](const std::string& nome) {
    Generale::Prove[1].NomeProva = nome;
    LoadSaveFile::PercorsoProva[1].clear();
    int lista = -1, dialogo = -1;
    QString mostrato, suggerimento;
    TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
      QAbstractItemView* l = d.findChild<QTreeView*>(QStringLiteral("treeView"));
      if (!l || !l->isVisible()) l = d.findChild<QAbstractItemView*>(QStringLiteral("listView"));
      ASSERT_TRUE(l && l->isVisible());
      lista = l->width();
      dialogo = d.width();
      mostrato = d.Pannello()->OptCurva[1]->text();
      TestSupport::Fotografia(d.grab().toImage(), QStringLiteral("salva-nome-%1.png").arg(nome.size()));
      suggerimento = d.Pannello()->OptCurva[1]->toolTip();
      d.reject();
    });
    f->FileItem[7]->trigger();
    return std::tuple{lista, dialogo, mostrato, suggerimento};
  };
  const auto [breve, dialogoBreve, nomeBreve, hintBreve] = larghezze("my125");
  const auto [lunga, dialogoLungo, nomeLungo, hintLungo] = larghezze(lungo);
  ASSERT_GT(breve, 0);
  EXPECT_EQ(dialogoLungo, dialogoBreve);
  EXPECT_GE(lunga, breve - 2) << "the list beside a long name: " << lunga << " px, beside a short one: " << breve;
  EXPECT_EQ(nomeLungo, QString::fromLatin1(lungo.c_str())) << "the button holds the name";
  EXPECT_EQ(hintLungo, QString::fromLatin1(lungo.c_str()));
}
