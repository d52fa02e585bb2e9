// The benchmark's own files: its writer (zarvel_bench --scrivi) onto a pipe whose reader
// leaves fails in the program's words and ends no run; an older project file is read by
// its own bound and imported as Open imports it; the folder a killed run left in the
// temporary folder goes with the next run, and nothing another run or user keeps there.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "../project/ImportOlderFileWriter.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "project/ProjectFile.h"
#include "project/VersionePrecedente.h"

namespace {

struct Uscita {
  bool finito = false;
  QProcess::ExitStatus stato = QProcess::NormalExit;
  int codice = -1;
  std::string out, err;
};

// The benchmark with the arguments, in `cartella`, with that temporary folder, started with
// SIGPIPE at its default action, as from a shell (this test process ignores it).
Uscita Banco(const QString& cartella, const QStringList& argomenti, const QString& temporanea) {
  QProcess p;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("TMPDIR"), temporanea);
  p.setProcessEnvironment(ambiente);
  p.setWorkingDirectory(cartella);
  p.setChildProcessModifier([] { ::signal(SIGPIPE, SIG_DFL); });
  p.start(TestSupport::ProgrammaCostruito(QStringLiteral("zarvel_bench")), argomenti);
  Uscita u;
  u.finito = p.waitForFinished(TestSupport::AttesaMs);
  if (!u.finito) {
    p.kill();
    p.waitForFinished();
  }
  u.stato = p.exitStatus();
  u.codice = p.exitCode();
  u.out = p.readAllStandardOutput().toStdString();
  u.err = p.readAllStandardError().toStdString();
  return u;
}

QStringList Voci(const QString& cartella) {
  return QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// --scrivi into a folder whose first engine's name links to a pipe whose reader takes ten
// bytes of the record (larger than the pipe holds) and leaves: the run ends with status 1,
// naming the file and the cause in the program's words, never by SIGPIPE (status 141).
TEST(BancoScrittura, AWriteIntoAPipeWhoseReaderLeavesIsRefusedNamingIt) {
  TestSupport::CartellaProgrammaPrivata programma; // the program's texts
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pipe = dir.filePath(QStringLiteral("pipe")), nome = dir.filePath(QStringLiteral("porta125.zrv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(pipe, nome));
  TestSupport::LettoreTubo lettore(pipe, 10);
  ASSERT_TRUE(lettore.Pronto());
  const Uscita u = Banco(dir.path(), {QStringLiteral("--scrivi"), dir.path()}, dir.path());
  ASSERT_TRUE(u.finito) << "zarvel_bench --scrivi did not end";
  ASSERT_EQ(u.stato, QProcess::NormalExit) << "ended by a signal: " << u.codice << "\n" << u.err;
  EXPECT_EQ(u.codice, 1) << u.err;
  EXPECT_NE(u.err.find(nome.toStdString() + ": " + LOADTXT2::Testo(LOADTXT2::MsgBox, 116)), std::string::npos) << u.err;
  EXPECT_TRUE(lettore.Lasciato()) << "the reader took its bytes and left";
  EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile()) << "the pipe stays a pipe";
  EXPECT_EQ(Voci(dir.path()), (QStringList{"pipe", "porta125.zrv"})) << "nothing else written";
}

// An older project file is read as Open reads it: by its own bound, larger than the
// current format's (a file of that format's largest size and more is read and imported, so
// the benchmark says what the program's pages say of the engine; one cut short is refused
// in the program's words), and past that bound it is too large, both bounds named; a file
// of the current format's name is held to its own.
TEST(BancoScrittura, AnOlderProjectFileIsReadAndImportedAsOpenDoes) {
  TestSupport::CartellaProgrammaPrivata programma;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FileVecchio vecchio = MotorePiccolo();
  vecchio.S[21] = 1;
  vecchio.righe21 = 30000; // rows of a section that make the file large
  const std::string testo = vecchio.Testo();
  const qint64 corrente = LoadSaveFile::DimensioneMassimaFileProva(),
               precedente = LUCI::DimensioneMassimaVersionePrecedente();
  ASSERT_GT(qint64(testo.size()), corrente) << "larger than any file of the current format";
  for (const char* n : {"small.zrp", "LARGE.ZRP", "large.zrv"})
    ASSERT_TRUE(TestSupport::ScriviFile(dir.filePath(QString::fromLatin1(n)),
                                        QByteArray::fromStdString(n[0] == 's' ? MotorePiccolo().Testo() : testo)));
  const std::string piccolo = MotorePiccolo().Testo();
  ASSERT_TRUE(TestSupport::ScriviFile(dir.filePath(QStringLiteral("cut.zrp")),
                                      QByteArray::fromStdString(piccolo.substr(0, piccolo.size() / 2))));
  QFile enorme(dir.filePath(QStringLiteral("huge.zrp")));
  ASSERT_TRUE(enorme.open(QIODevice::WriteOnly) && enorme.resize(precedente + 1));
  enorme.close();
  const std::string importato = ": the pages refuse these values:\nPort timing diagram: Full opening Intake after BDC: 5 ";
  struct Caso {
    const char* file;
    std::string detto;
  };
  const Caso casi[] = {
      {"small.zrp", importato},
      {"LARGE.ZRP", importato},
      // damaged: the program's words, and where the reading stopped
      {"cut.zrp", ": " + LOADTXT2::Testo(LOADTXT2::MsgBox, 122) + " value "},
      {"large.zrv", ": " + LOADTXT2::Testo(LOADTXT2::MsgBox, 108) + "\n" + std::to_string(testo.size()) + " > " +
                        std::to_string(corrente)},
      {"huge.zrp", ": " + LOADTXT2::Testo(LOADTXT2::MsgBox, 108) + "\n" + std::to_string(precedente + 1) + " > " +
                       std::to_string(precedente)},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file);
    const QString file = dir.filePath(QString::fromLatin1(c.file));
    const Uscita u = Banco(dir.path(), {QStringLiteral("--file"), file}, dir.path());
    ASSERT_TRUE(u.finito) << "zarvel_bench --file did not end";
    EXPECT_EQ(u.codice, 1);
    EXPECT_NE(u.err.find(file.toStdString() + c.detto), std::string::npos) << u.err;
    EXPECT_EQ(u.err.find("not a project file"), std::string::npos) << u.err;
  }
}

// A run killed while it works leaves its folder in the temporary folder; the next run
// removes it, then its own when it ends. It leaves every look-alike: the folder of a
// running process, another user's folder named for the killed run, a link and a file
// named as the killed run's folder.
TEST(BancoScrittura, AKilledRunsFolderGoesWithTheNextRun) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess lungo;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("TMPDIR"), dir.path());
  lungo.setProcessEnvironment(ambiente);
  lungo.start(TestSupport::ProgrammaCostruito(QStringLiteral("zarvel_bench")), {QStringLiteral("--profilo"), QStringLiteral("1000")});
  ASSERT_TRUE(lungo.waitForStarted(TestSupport::AttesaMs));
  const QString morto = QString::number(lungo.processId()).rightJustified(10, u'0');
  ASSERT_TRUE(TestSupport::AttendiChe(
      [&] { return Voci(dir.path()).filter(QStringLiteral("zarvel_bench-") + morto + u'-').size() == 1; },
      "the running benchmark's folder"));
  const QString suo = Voci(dir.path()).filter(QStringLiteral("zarvel_bench-") + morto + u'-').first();
  ::kill(static_cast<pid_t>(lungo.processId()), SIGKILL);
  ASSERT_TRUE(lungo.waitForFinished(TestSupport::AttesaMs));
  ASSERT_TRUE(QFileInfo(dir.filePath(suo)).isDir()) << "a killed run leaves its folder";

  const QString vivo = QString::number(::getpid()).rightJustified(10, u'0');
  const QString inVita = "zarvel_bench-" + vivo + "-aB3dE5", altrui = "zarvel_bench-" + morto + "-Other1",
                collegamento = "zarvel_bench-" + morto + "-Link01", file = "zarvel_bench-" + morto + "-File01";
  ASSERT_TRUE(QDir(dir.path()).mkdir(inVita));
  ASSERT_TRUE(QDir(dir.path()).mkdir(altrui));
  const bool dato = ::chown(QFile::encodeName(dir.filePath(altrui)).constData(), ::geteuid() + 1000, ::getegid()) == 0;
  if (!dato) {
    RecordProperty("another user's folder", "not made: this process may not give a folder away");
    ASSERT_TRUE(QDir(dir.path()).rmdir(altrui));
  }
  ASSERT_TRUE(QFile::link(dir.filePath(inVita), dir.filePath(collegamento)));
  ASSERT_TRUE(TestSupport::ScriviFile(dir.filePath(file), "keep"));
  QStringList restano = {collegamento, file, inVita};
  if (dato) restano << altrui;
  restano.sort();

  const Uscita u = Banco(dir.path(), {QStringLiteral("--file"), dir.filePath(QStringLiteral("missing.zrv"))}, dir.path());
  ASSERT_TRUE(u.finito) << "zarvel_bench --file did not end";
  EXPECT_EQ(Voci(dir.path()), restano) << "the killed run's folder and the new run's own are gone, nothing else";
  QDir(dir.filePath(altrui)).removeRecursively();
}

// An older project file whose engine the pages take, imported as Open imports it after
// File > New: its other pages (ducts, combustion, exhaust, calibration) were never
// entered. The run is refused before it starts, naming each empty value as the pages'
// checks refuse it, the exhaust pipe's among them; nothing runs, so no run stops on a pipe
// without length.
TEST(BancoScrittura, AnImportedEngineWhoseOtherPagesWereNeverEnteredIsRefusedNamingThem) {
  TestSupport::CartellaProgrammaPrivata programma;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FileVecchio vecchio = MotorePiccolo();
  vecchio.maxAsp = 150; // a full opening of the intake the timing page takes
  const QString file = dir.filePath(QStringLiteral("imported.zrp"));
  ASSERT_TRUE(TestSupport::ScriviFile(file, QByteArray::fromStdString(vecchio.Testo())));
  const Uscita u = Banco(dir.path(), {QStringLiteral("--file"), file}, dir.path());
  ASSERT_TRUE(u.finito) << "zarvel_bench --file did not end";
  EXPECT_NE(u.err.find(file.toStdString() + ": the pages refuse these values:\n"), std::string::npos) << u.err;
  const std::string scarico = "\n" + Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmSCARICO, 1)) + ": ";
  for (int valore : {7, 8})
    EXPECT_NE(u.err.find(scarico + LOADTXT2::Testo(LOADTXT2::FrmSCARICO, valore) + ": 0 ("), std::string::npos)
        << u.err;
  EXPECT_EQ(u.err.find("a pipe without length"), std::string::npos) << u.err;
  EXPECT_EQ(u.err.find(LOADTXT2::Testo(LOADTXT2::MsgBox, 27)), std::string::npos) << "no run\n" << u.err;
}
