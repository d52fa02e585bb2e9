// The benchmark's runs of given project files (zarvel_bench --file) on files the program
// does not run: each is reported once, naming why, and marked "not simulated"; no figure
// of a run that never ran is printed. Its texts reach the terminal in the terminal's
// encoding.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

#include "CaricaProva.h"
#include "MotoreProva.h"
#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "platform/Path.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

struct Uscita {
  int codice = -1;
  std::string out, err;
};

// zarvel_bench --file on reference engine k changed by `cambia`, written by the program,
// run in a UTF-8 locale.
Uscita EseguiBanco(const QTemporaryDir& dir, const char* nome, int k, const std::function<void(DatiProva&)>& cambia,
                   const QString& banco = TestSupport::ProgrammaCostruito(QStringLiteral("zarvel_bench"))) {
  Banco::CreaMotore(k, Generale::Prove[1]);
  cambia(Generale::Prove[1]);
  const QString file = dir.filePath(QString::fromLatin1(nome));
  EXPECT_TRUE(TestSupport::ScriviFile(file, LoadSaveFile::ContenutoFileProva(1)));
  QProcess p;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  p.setProcessEnvironment(ambiente);
  p.setWorkingDirectory(dir.path());
  p.start(banco, {QStringLiteral("--file"), file});
  EXPECT_TRUE(p.waitForFinished(120000)) << "zarvel_bench --file did not end";
  return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

size_t Volte(const std::string& testo, const std::string& parte) {
  size_t n = 0;
  for (size_t i = testo.find(parte); i != std::string::npos; i = testo.find(parte, i + 1)) ++n;
  return n;
}

} // namespace

// A speed range its page refuses (an entered step of 0), a bore that is no number and a
// stroke that is an infinity (the program does not open the file) and a timing angle its
// page refuses: each file is "not simulated", once, with one line saying why (the bore, the
// stroke and the timing named as their pages name them, the degree sign as the terminal
// shows it), and no peak or sweep figure.
TEST(BancoFile, AFileTheProgramDoesNotRunIsNamedOnceAndNotSimulated) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Caso {
    const char* file;
    int motore;
    std::function<void(DatiProva&)> cambia;
    std::string perche; // in the report on stderr
  };
  const Caso casi[] = {
      {"passo0.zrv", 1, [](DatiProva& p) { p.Simulazione.PassoRegime = 0; },
       "the speed-range page refuses the test's range 5000-12000 rpm by 0"},
      {"alesaggio_nan.zrv", 0, [](DatiProva& p) { p.Manovellismo.Alesaggio = std::numeric_limits<float>::quiet_NaN(); },
       "the program does not open it: it holds values that are no number:\nCRANK MECHANISM - PISTON KINEMATICS: Bore: "
       "not a number"},
      {"corsa_inf.zrv", 0, [](DatiProva& p) { p.Manovellismo.Corsa = std::numeric_limits<float>::infinity(); },
       "the program does not open it: it holds values that are no number:\nCRANK MECHANISM - PISTON KINEMATICS: "
       "Stroke: "
       "infinity"},
      {"fasatura.zrv", 0, [](DatiProva& p) { p.Luci[LuceScaricoPrincipale].AngoloApertura = 160; },
       "the pages refuse these values:\nPort timing diagram: Opening Exhaust before BDC: 160 \xC2\xB0"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file);
    const Uscita u = EseguiBanco(dir, c.file, c.motore, c.cambia);
    EXPECT_EQ(u.codice, 1);
    EXPECT_EQ(Volte(u.out, "not simulated"), 1u) << u.out;
    EXPECT_EQ(Volte(u.out, "peak"), 0u) << u.out;
    EXPECT_EQ(Volte(u.out, "sweep"), 0u) << u.out;
    EXPECT_EQ(Volte(u.err, "\n"), 1u + Volte(c.perche, "\n")) << "one report: " << u.err;
    EXPECT_EQ(Volte(u.err, "message:"), 0u) << u.err;
    EXPECT_NE(u.err.find(c.perche), std::string::npos) << u.err;
    EXPECT_TRUE(QString::fromUtf8(u.err.c_str()).toUtf8().toStdString() == u.err) << "not UTF-8: " << u.err;
  }
}

// porta125 with a header its early exhaust chokes (a 50 mm exhaust opening 149.99 degrees
// before BDC over a 9 mm header inlet): the run computes some points again at a smaller
// step. The benchmark reports each speed once, with every attempt's steps and the step it
// ended at, the sweep's count of points is the range's, and the summary counts the points
// computed again and names the first one's speed and cause; a reference engine's says none was.
TEST(BancoFile, APointComputedAgainAtASmallerStepIsReportedOnce) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Uscita u = EseguiBanco(dir, "strozzato.zrv", 0, MotoreProva::StrozzaScarico);
  EXPECT_EQ(u.codice, 0) << u.out << u.err;
  EXPECT_EQ(Volte(u.out, "sweep: 13 points"), 1u) << u.out;
  EXPECT_EQ(Volte(u.out, "results valid"), 1u) << u.out;
  for (int regime = 6000; regime <= 12000; regime += 500) {
    char riga[16];
    std::snprintf(riga, sizeof riga, "\n%8d ", regime);
    EXPECT_EQ(Volte(u.out, riga), 1u) << regime << " rpm:\n" << u.out;
  }
  // No row for an attempt the run dropped (its steps undone, no power of its own).
  EXPECT_EQ(Volte(u.out, "      0 "), 0u) << u.out;
  const size_t righe =
      Volte(u.out, "  computed again at half the step\n") + Volte(u.out, "  computed again at a quarter of the step\n");
  EXPECT_GE(righe, 1u) << u.out;
  char riassunto[64];
  std::snprintf(riassunto, sizeof riassunto, "\n%zu point%s computed again at a smaller step, the first at ", righe,
                righe == 1 ? "" : "s");
  EXPECT_EQ(Volte(u.out, riassunto), 1u) << u.out;
  EXPECT_EQ(Volte(u.out, " rpm (a pipe without gas)\n"), 1u) << u.out;
  const Uscita riferimento = EseguiBanco(dir, "porta125.zrv", 0, [](DatiProva& p) {
    p.Simulazione.RegimeIniziale = 9000;
    p.Simulazione.RegimeFinale = 9500;
    p.Simulazione.PassoRegime = 500;
  });
  EXPECT_EQ(Volte(riferimento.out, "\nno point computed again at a smaller step\n"), 1u) << riferimento.out;
  EXPECT_EQ(Volte(riferimento.out, "  computed again at "), 0u) << riferimento.out;
}

// Copied with its data files into a folder whose name holds a space and an accent, the
// benchmark finds its language file and its boundary table there and simulates.
TEST(BancoFile, RunsFromAFolderNamedWithASpaceAndAnAccent) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString cartella = dir.filePath(QStringLiteral("bench folder \u00e9"));
  ASSERT_TRUE(QDir().mkpath(cartella));
  for (const QString& f : {QStringLiteral("zarvel_bench"), QStringLiteral("Zarvel.lng"), QStringLiteral("prest.ini")})
    TestSupport::CopiaDalProgramma(f, QDir(cartella).filePath(f));
  const Uscita u = EseguiBanco(
      dir, "breve.zrv", 0,
      [](DatiProva& p) {
        p.Simulazione.RegimeIniziale = 9000;
        p.Simulazione.RegimeFinale = 9500;
        p.Simulazione.PassoRegime = 500;
      },
      QDir(cartella).filePath(QStringLiteral("zarvel_bench")));
  EXPECT_EQ(u.codice, 0) << u.out << u.err;
  EXPECT_EQ(Volte(u.out, "not simulated"), 0u) << u.out;
  EXPECT_EQ(Volte(u.out, "\npeak "), 1u) << u.out;
  EXPECT_EQ(Volte(u.err, "not found"), 0u) << u.err;
  EXPECT_EQ(Volte(u.err, "cannot be read"), 0u) << u.err;
}

// Names in any script: a file in a folder named in Cyrillic is named by its real path, and
// a file whose name is not UTF-8 text is opened by its own bytes, so the reason given is
// the file's own (its refused speed range), never "File not found"; a message naming a path
// shows it as the program shows it.
TEST(BancoFile, FilesNamedInAnyScriptAreOpenedByTheirBytesAndNamedAsShown) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString cartella = dir.filePath(QStringLiteral("\u041c\u043e\u0442\u043e\u0440\u044b"));
  ASSERT_TRUE(QDir().mkpath(cartella));
  Banco::CreaMotore(1, Generale::Prove[1]);
  Generale::Prove[1].Simulazione.PassoRegime = 0;
  const QByteArray contenuto = LoadSaveFile::ContenutoFileProva(1);
  ASSERT_TRUE(TestSupport::ScriviFile(cartella + "/passo0.zrv", contenuto));
  {
    std::ofstream f(QFile::encodeName(dir.path()).toStdString() + "/x\xff.zrv", std::ios::binary);
    f.write(contenuto.constData(), contenuto.size());
    ASSERT_TRUE(f.good());
  }
  QProcess p;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  p.setProcessEnvironment(ambiente);
  p.setWorkingDirectory(dir.path());
  // The shell hands the odd byte over as it stands, as a terminal's command line does.
  p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --file \"$1\" \"$(printf 'x\\377.zrv')\""),
                                      TestSupport::ProgrammaCostruito(QStringLiteral("zarvel_bench")),
                                      cartella + QStringLiteral("/passo0.zrv")});
  ASSERT_TRUE(p.waitForFinished(120000)) << "zarvel_bench --file did not end";
  const std::string err = p.readAllStandardError().toStdString();
  const std::string perche = ": the speed-range page refuses the test's range";
  EXPECT_NE(err.find((cartella + QStringLiteral("/passo0.zrv")).toStdString() + perche), std::string::npos) << err;
  EXPECT_NE(err.find("x\xef\xbf\xbd.zrv" + perche), std::string::npos) << err;
  EXPECT_EQ(err.find("File not found"), std::string::npos) << err;
  // Removed by its bytes: the temporary folder, which names files through Qt, cannot.
  EXPECT_TRUE(std::filesystem::remove(QFile::encodeName(dir.path()).toStdString() + "/x\xff.zrv"));
}

// A message that names a path beyond Latin-1 reaches the terminal as the program shows it.
TEST(BancoFile, AMessageNamingAPathReadsAsShown) {
  const QString nome = QStringLiteral("/dati/\u041c\u043e\u0442\u043e\u0440\u044b/a.zrv");
  EXPECT_EQ(Terminale("File " + Platform::PathInText(Platform::PathFromQString(nome)) + ": caf\xe9"),
            ("File " + nome + QStringLiteral(": caf\u00e9")).toStdString());
}

// The mass balance the benchmark prints after a sweep names the speed it is taken at: the
// last settled point's, or, in a sweep none of whose points settled, the last point's with
// its state; and it gives the whole engine's balance of every point, settled or not, each
// point's in its row. On the reed engine that barely breathes the points of 11,500 to
// 12,000 rpm settle, those of 7,250 and 7,500 rpm do not.
TEST(BancoFile, TheMassBalanceNamesTheSpeedItIsTakenAt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Caso {
    const char* file;
    float iniziale, finale;
    const char* stato;    // each row's state in the table
    std::string bilancio; // how the balance line begins
  };
  const Caso casi[] = {
      {"alti.zrv", 11500, 12000, "yes", "mass balance of the last settled point, 12000 rpm, mg/cycle: intake mouth "},
      {"bassi.zrv", 7250, 7500, "NO",
       "no point settled; mass balance of the last point, 7500 rpm (not settled), mg/cycle: intake mouth "},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file);
    const Uscita u = EseguiBanco(dir, c.file, 1, [&](DatiProva& p) {
      MotoreProva::LamelleStrozzate(p);
      p.Simulazione.RegimeIniziale = c.iniziale;
      p.Simulazione.RegimeFinale = c.finale;
      p.Simulazione.PassoRegime = 250;
    });
    EXPECT_EQ(u.codice, 0) << u.out << u.err;
    for (float regime = c.iniziale; regime <= c.finale; regime += 250) {
      char riga[64];
      std::snprintf(riga, sizeof riga, "\n%8.0f ", regime);
      const size_t i = u.out.find(riga);
      ASSERT_NE(i, std::string::npos) << regime << " rpm:\n" << u.out;
      const std::string fila = u.out.substr(i + 1, u.out.find('\n', i + 1) - i - 1);
      EXPECT_NE(fila.find(std::string(" ") + c.stato + " "), std::string::npos) << "the case's premise: " << fila;
      // The row's balance, in per cent of what passed, after the settling and its change.
      std::istringstream campi(fila.substr(fila.find(std::string(" ") + c.stato + " ") + 1));
      std::string stato;
      double variazione = 0, bilancio = 99;
      campi >> stato >> variazione >> bilancio;
      EXPECT_LE(std::fabs(bilancio), 1.0) << fila;
    }
    EXPECT_EQ(Volte(u.out, "\n" + c.bilancio), 1u) << u.out;
    EXPECT_EQ(Volte(u.out, "\nwhole engine, every point (held at start + in - held at end - out, over what passed): "),
              1u)
        << u.out;
    EXPECT_EQ(Volte(u.out, " 0 rpm"), 0u) << u.out;
  }
}

// The benchmark reads a file as Open does, by the program's reader and bound, and says
// what the program says: one byte past the largest project file is too large (its size
// and the largest named), as is a sparse file of 2 GB in a process whose address space
// would not hold it; a pipe, a device and a folder are no regular file; a missing file is
// the program's "cannot be opened". Each at once, nothing simulated.
TEST(BancoFile, AFileIsReadAsTheProgramReadsItAndRefusedInItsWords) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TestSupport::CartellaProgrammaPrivata programma; // the program's texts
  const qint64 massimo = LoadSaveFile::DimensioneMassimaFileProva();
  auto grande = [&](const char* nome, qint64 size) {
    QFile f(dir.filePath(QString::fromLatin1(nome)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
    return f.fileName();
  };
  auto scritto = [&](const char* nome, const QByteArray& byte) {
    const QString f = dir.filePath(QString::fromLatin1(nome));
    EXPECT_TRUE(TestSupport::ScriviFile(f, byte));
    return f;
  };
  DatiProva p;
  Banco::CreaMotore(0, p);
  Generale::Prove[6] = p;
  const QByteArray motore = LoadSaveFile::ContenutoFileProva(6);
  const QString pipe = dir.filePath(QStringLiteral("pipe.zrv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString zero = dir.filePath(QStringLiteral("zero.zrv"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
  const QString cartella = dir.filePath(QStringLiteral("folder.zrv"));
  ASSERT_TRUE(QDir().mkdir(cartella));
  const std::string troppo = LOADTXT2::Testo(LOADTXT2::MsgBox, 108), nonFile = LOADTXT2::Testo(LOADTXT2::MsgBox, 111),
                    manca = LOADTXT2::Testo(LOADTXT2::MsgBox, 24);
  ASSERT_FALSE(troppo.empty());
  struct Caso {
    QString file;
    std::string detto;
  };
  const Caso casi[] = {
      {grande("over.zrv", massimo + 1), troppo + "\n" + std::to_string(massimo + 1) + " > " + std::to_string(massimo)},
      {grande("huge.zrv", qint64(2) << 30), troppo + "\n" + std::to_string(qint64(2) << 30) + " > " + std::to_string(massimo)},
      {pipe, nonFile},
      {zero, nonFile},
      {cartella, nonFile},
      {dir.filePath(QStringLiteral("missing.zrv")), manca},
      // Read, and refused as Open refuses it: cut short, or no project file of this program.
      {scritto("cut.zrv", motore.left(motore.size() / 2)), LOADTXT2::Testo(LOADTXT2::MsgBox, 119)},
      {scritto("text.zrv", QByteArray("an engine, in words\n")), LOADTXT2::Testo(LOADTXT2::MsgBox, 121)},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file.toStdString());
    QProcess p;
    p.setWorkingDirectory(dir.path());
#ifndef __SANITIZE_ADDRESS__
    // 1.5 GB of address space: a reader that read the 2 GB file would fail on it.
    p.setChildProcessModifier([] {
      rlimit l{};
      ::getrlimit(RLIMIT_AS, &l);
      l.rlim_cur = rlim_t(3) << 29;
      ::setrlimit(RLIMIT_AS, &l);
    });
#endif
    QElapsedTimer t;
    t.start();
    p.start(TestSupport::ProgrammaCostruito(QStringLiteral("zarvel_bench")), {QStringLiteral("--file"), c.file});
    ASSERT_TRUE(p.waitForFinished(TestSupport::AttesaMs)) << "zarvel_bench --file did not end";
    EXPECT_LT(t.elapsed(), 10000) << "ms";
    const std::string err = p.readAllStandardError().toStdString(), out = p.readAllStandardOutput().toStdString();
    EXPECT_NE(err.find(c.file.toStdString() + ": " + c.detto), std::string::npos) << err;
    EXPECT_EQ(err.find("File not found"), std::string::npos) << err;
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_EQ(out.find("rpm"), std::string::npos) << "nothing simulated: " << out;
  }
}
