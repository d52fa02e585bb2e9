// Every writer on a device that refuses bytes: the failure is reported with the path,
// the file that was there stays byte for byte, and no temporary file is left behind.
// Two such devices: a full tmpfs (where this process may mount one) and a file-size
// limit, under which the kernel refuses bytes past the limit as a full disk would.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include "ProjectTestSupport.h"
#include "TestSupport.h"
#include "core/DECODWIN.h"
#include "core/LOADTXT2.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "shell/GeneraleLogo.h"

namespace {

QByteArray Leggi(const QString& f) {
  QFile file(f);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Scrivi(const QString& f, const QByteArray& b) {
  QFile file(f);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(b), b.size());
}

// A folder whose device refuses further bytes while the object lives.
class DispositivoPieno {
public:
  enum class Tipo { TmpfsPieno, LimiteDimensione };

  explicit DispositivoPieno(Tipo t) : tipo_(t) {
    if (tipo_ == Tipo::TmpfsPieno)
      montato_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                         "size=64k,mode=0700") == 0;
  }
  ~DispositivoPieno() {
    Libera();
    if (montato_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  bool Pronto() const { return tipo_ == Tipo::LimiteDimensione || montato_; }
  QString Cartella() const { return dir_.path(); }

  // From here on nothing more fits.
  void Riempi() {
    if (tipo_ == Tipo::TmpfsPieno) {
      QFile riempi(dir_.filePath(QStringLiteral("filler")));
      ASSERT_TRUE(riempi.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
      const QByteArray blocco(512, 'f');
      while (riempi.write(blocco) == blocco.size()) {}
      QByteArray byte(1, 'f');
      while (riempi.write(byte) == 1) {}
    } else {
      vecchioSegnale_ = std::signal(SIGXFSZ, SIG_IGN);
      ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &vecchioLimite_), 0);
      rlimit l = vecchioLimite_;
      l.rlim_cur = 100;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &l), 0);
      limitato_ = true;
    }
  }
  void Libera() {
    if (montato_) QFile::remove(dir_.filePath(QStringLiteral("filler")));
    if (!limitato_) return;
    ::setrlimit(RLIMIT_FSIZE, &vecchioLimite_);
    std::signal(SIGXFSZ, vecchioSegnale_);
    limitato_ = false;
  }
  // The files in the folder other than the filler.
  QStringList File() const {
    QStringList l = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    l.removeAll(QStringLiteral("filler"));
    return l;
  }

private:
  Tipo tipo_;
  QTemporaryDir dir_;
  bool montato_ = false;
  bool limitato_ = false;
  rlimit vecchioLimite_{};
  void (*vecchioSegnale_)(int) = SIG_DFL;
};

struct Scrittore {
  const char* nome;
  const char* file;
  // Writes the file anew with other content; true when it reports success.
  std::function<bool(const std::string& cartella)> scrivi;
};

class FullDisk : public ::testing::TestWithParam<DispositivoPieno::Tipo> {
protected:
  void SetUp() override {
    AzzeraStatoGlobale();
    Generale::ProvaSalvata[1] = 0; // a test with changes, which a failed save must not mark saved
    cartellaPrima_ = LoadSaveFile::CartellaProgramma;
    Platform::SetEndHandler([](int code) { throw Platform::ProgramEnded{code}; });
  }
  void TearDown() override {
    LoadSaveFile::CartellaProgramma = cartellaPrima_;
    LOADTXT2::FileLinguaTemporaneo = linguaPrima_;
    Platform::SetEndHandler(nullptr);
  }
  std::string cartellaPrima_;
  std::string linguaPrima_ = LOADTXT2::FileLinguaTemporaneo;
};

std::string Record(const std::string& testo) {
  std::string r = testo + '\x91';
  r.resize(110, ' ');
  return DECODWIN::XorStringhe(r, DECODWIN::CostruisciChiave());
}

} // namespace

TEST_P(FullDisk, EveryWriterReportsTheFailureAndKeepsTheOriginal) {
  const Scrittore scrittori[] = {
      {"project file", "engine.zrv",
       [](const std::string& c) {
         Generale::Prove[1].NomeProva = "a new name long enough to change the file";
         std::string cartella = c, nome = "engine.zrv";
         int16_t slot = 1;
         return LoadSaveFile::SalvaProva(cartella, nome, slot);
       }},
      {"options file", "Zarvel.ini",
       [](const std::string& c) {
         LoadSaveFile::CartellaProgramma = c + "/";
         Grafici::Opzioni.ColoriScale.AsseX = 3;
         return LUCI::SalvaOpzioni();
       }},
      {"logo update of the options file", "Zarvel.ini",
       [](const std::string& c) {
         LoadSaveFile::CartellaProgramma = c + "/";
         Grafici::Opzioni.Stampa.LogoPresente = -1;
         return Generale::AggiornaLogoNelFileOpzioni();
       }},
      {"plain language copy", "Zarvel@@.lng",
       [](const std::string& c) {
         try {
           DECODWIN::DecodificaFileLingua(c + "/Zarvel");
         } catch (const Platform::ProgramEnded&) {
           return false;
         }
         return true;
       }},
  };
  for (const Scrittore& s : scrittori) {
    DispositivoPieno d(GetParam());
    if (!d.Pronto()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string cartella = d.Cartella().toStdString();
    const QString percorso = d.Cartella() + "/" + s.file;
    // The original, as an earlier run left it.
    QByteArray originale(702, 'o');
    if (QString::fromLatin1(s.file) == QStringLiteral("Zarvel.ini")) { // a real options file
      LoadSaveFile::CartellaProgramma = cartella + "/";
      Grafici::Opzioni = {};
      LUCI::OpzioniPredefinite();
      originale = Leggi(percorso);
      ASSERT_EQ(originale.size(), 702);
    } else {
      Scrivi(percorso, originale);
    }
    std::string lingua = Record("[S]");
    for (int i = 0; i < 8; ++i)
      lingua += Record("a line of text long enough to pass any small limit " + std::to_string(i));
    Scrivi(d.Cartella() + "/Zarvel.lng", QByteArray::fromStdString(lingua));
    const QStringList prima = d.File();

    d.Riempi();
    TestSupport::ScriptedMessages msg;
    const bool riuscito = s.scrivi(cartella);
    d.Libera();

    EXPECT_FALSE(riuscito) << s.nome;
    ASSERT_EQ(msg.Shown().size(), 1u) << s.nome;
    EXPECT_NE((msg.Shown()[0].title + msg.Shown()[0].prompt).find(percorso.toStdString()), std::string::npos)
        << s.nome << ": " << msg.Shown()[0].prompt;
    EXPECT_EQ(Leggi(percorso), originale) << s.nome;
    EXPECT_EQ(d.File(), prima) << s.nome << ": nothing left behind";
  }
  // The project was not saved: it is not marked saved.
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
}

TEST_P(FullDisk, SaveToReportsThePath) {
  DispositivoPieno d(GetParam());
  if (!d.Pronto()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const QString percorso = d.Cartella() + "/f.bin";
  Scrivi(percorso, "old");
  Platform::BinaryWriter w;
  w.Bytes(std::string(5000, 'n').data(), 5000);
  d.Riempi();
  QString errore;
  EXPECT_FALSE(w.SaveTo(percorso, &errore));
  d.Libera();
  EXPECT_TRUE(errore.startsWith(percorso)) << errore.toStdString();
  EXPECT_EQ(Leggi(percorso), QByteArray("old"));
  // With room again the same writer succeeds.
  EXPECT_TRUE(w.SaveTo(percorso)) << "after freeing";
  EXPECT_EQ(Leggi(percorso).size(), 5000);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, FullDisk, ::testing::Values(DispositivoPieno::Tipo::TmpfsPieno, DispositivoPieno::Tipo::LimiteDimensione),
    [](const auto& info) {
      return std::string(info.param == DispositivoPieno::Tipo::TmpfsPieno ? "FullTmpfs" : "FileSizeLimit");
    });
