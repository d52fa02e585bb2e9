// Every writer on a device that refuses bytes: the failure is reported with the path,
// the file that was there stays byte for byte, and no temporary file is left behind.
// Three such devices: a full tmpfs (where this process may mount one), a file-size limit,
// under which the kernel refuses bytes past the limit as a full disk would (with the
// program's own signal set-up, which the test main shares; a child process checks that
// set-up from the default disposition), and a tmpfs made read-only (the folder nobody may
// write in, even the administrator the tests may run as). Save As says why it could not
// write: no room, no permission, a name too long.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ProjectTestSupport.h"
#include "CartelleProcesso.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/DECODWIN.h"
#include "core/LOADTXT2.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Settings.h"
#include "platform/Signals.h"
#include "platform/Text.h"
#include "project/CommonDialogForm.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "report/PaginaStampaLayout.h"
#include "report/Stampante.h"
#include "shell/Avvio.h"
#include "shell/FRMMENU.h"
#include "shell/GeneraleLogo.h"

namespace {

using TestSupport::Contenuto;

void Scrivi(const QString& f, const QByteArray& b) { ASSERT_TRUE(TestSupport::ScriviFile(f, b)) << f.toStdString(); }

// A folder whose device refuses further bytes while the object lives.
class DispositivoPieno {
public:
  enum class Tipo { TmpfsPieno, LimiteDimensione, SolaLettura };

  // The device is mounted only in a mount namespace of the process's own, where it goes
  // with the process even when a test dies before it unmounts; never in the machine's.
  explicit DispositivoPieno(Tipo t) : tipo_(t) {
    if (tipo_ != Tipo::LimiteDimensione) montato_ = TestSupport::MontaInMemoria(dir_.path(), "size=64k,mode=0700");
  }
  ~DispositivoPieno() {
    Libera();
    if (montato_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  bool Pronto() const { return tipo_ == Tipo::LimiteDimensione || montato_; }
  QString Cartella() const { return dir_.path(); }

  // From here on nothing more fits (nothing may be written, on the read-only device).
  void Riempi() {
    if (tipo_ == Tipo::SolaLettura) {
      ASSERT_EQ(Rimonta(MS_RDONLY), 0) << "the tmpfs cannot be made read-only: " << std::strerror(errno);
      protetto_ = true;
    } else if (tipo_ == Tipo::TmpfsPieno) {
      QFile riempi(dir_.filePath(QStringLiteral("filler")));
      ASSERT_TRUE(riempi.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
      const QByteArray blocco(512, 'f');
      while (riempi.write(blocco) == blocco.size()) {}
      QByteArray byte(1, 'f');
      while (riempi.write(byte) == 1) {}
    } else {
      ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &vecchioLimite_), 0);
      rlimit l = vecchioLimite_;
      l.rlim_cur = 100;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &l), 0);
      limitato_ = true;
    }
  }
  void Libera() {
    if (protetto_) {
      Rimonta(0);
      protetto_ = false;
    }
    if (montato_) QFile::remove(dir_.filePath(QStringLiteral("filler")));
    if (!limitato_) return;
    ::setrlimit(RLIMIT_FSIZE, &vecchioLimite_);
    limitato_ = false;
  }
  // The files in the folder and below other than the filler, by their relative paths.
  QStringList File() const {
    QStringList l;
    QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) l << QDir(dir_.path()).relativeFilePath(it.next());
    l.removeAll(QStringLiteral("filler"));
    l.sort();
    return l;
  }

private:
  int Rimonta(unsigned long flags) {
    return ::mount(nullptr, QFile::encodeName(dir_.path()).constData(), nullptr,
                   MS_REMOUNT | MS_NOSUID | MS_NODEV | flags, "size=64k,mode=0700");
  }
  Tipo tipo_;
  QTemporaryDir dir_;
  bool montato_ = false;
  bool protetto_ = false;
  bool limitato_ = false;
  rlimit vecchioLimite_{};
};

struct Scrittore {
  const char* nome;
  const char* file; // relative to the folder
  // Writes the file anew with other content; true when it reports success.
  std::function<bool(const std::string& cartella)> scrivi;
  // What its message names, relative to the folder: the file, unless said otherwise.
  const char* nominato = nullptr;
  // Whether its message gives the cause in the user's words (the language copy, written
  // before the language is read, gives the system's; the settings have a message of their
  // own).
  bool causa = true;
  // Whether the message ends with the writer's own words for the cause, in brackets, as the
  // benchmark's writer prints them (the printouts and the settings give the program's alone).
  bool parole = false;
};

// The settings store in the given folder while the object lives, with the program's
// message for a write it cannot keep; Fallita tells whether that message came.
class ImpostazioniIn {
public:
  explicit ImpostazioniIn(const std::string& cartella) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Platform::PathToQString(cartella)));
    Avvio::InstallaAvvisoImpostazioni();
    Platform::SettingsFailureHandler avviso = Platform::SetSettingsFailureHandler(nullptr);
    Platform::SetSettingsFailureHandler([this, avviso](const std::string& c, Platform::WriteFailure perche) {
      fallita_ = true;
      avviso(c, perche);
    });
  }
  ~ImpostazioniIn() {
    Platform::SetSettingsFailureHandler(nullptr);
    Platform::SetSettingsSetAsideHandler(nullptr);
    qputenv("XDG_CONFIG_HOME", prima_);
  }
  bool Fallita() const { return fallita_; }

private:
  QByteArray prima_ = qgetenv("XDG_CONFIG_HOME");
  bool fallita_ = false;
};

class Scrittura : public ::testing::Test {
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

class FullDisk : public Scrittura, public ::testing::WithParamInterface<DispositivoPieno::Tipo> {};

std::string Record(const std::string& testo) {
  std::string r = testo + '\x91';
  r.resize(110, ' ');
  return DECODWIN::XorStringhe(r, DECODWIN::CostruisciChiave());
}

// A printout of `righe` lines into old.pdf of the folder; true when it reports success.
bool StampaRighe(const std::string& c, int righe) {
  Grafici::StampaSuFilePdf(Platform::PathToQString(c + "/old.pdf"));
  Grafici::LavoroStampa lavoro;
  for (int riga = 0; riga < righe; ++riga)
    lavoro.Pagina().Print("a printed line of the report " + std::to_string(riga), true);
  const bool riuscito = lavoro.Fine();
  Grafici::StampaSuStampanteDiSistema();
  return riuscito;
}

// Every writer of the program, each writing its file in the given folder anew.
std::vector<Scrittore> Scrittori() {
  return {
      {"project file", "engine.zrv",
       [](const std::string& c) {
         Generale::Prove[1].NomeProva = "a new name long enough to change the file";
         std::string cartella = c, nome = "engine.zrv";
         int16_t slot = 1;
         return LoadSaveFile::SalvaProva(cartella, nome, slot);
       },
       nullptr, true, true},
      {"options file", "Zarvel.ini",
       [](const std::string& c) {
         LoadSaveFile::CartellaProgramma = c + "/";
         Grafici::Opzioni.ColoriScale.AsseX = 3;
         return LUCI::SalvaOpzioni();
       },
       nullptr, true, true},
      {"logo update of the options file", "Zarvel.ini",
       [](const std::string& c) {
         LoadSaveFile::CartellaProgramma = c + "/";
         Grafici::Opzioni.Stampa.LogoPresente = -1;
         return Generale::AggiornaLogoNelFileOpzioni();
       },
       nullptr, true, true},
      {"plain language copy", "Zarvel@@.lng",
       [](const std::string& c) { return DecodificaLingua(c + "/Zarvel"); },
       "Zarvel.lng", false},
      {"page layout in the options file", "Zarvel.ini",
       [](const std::string& c) {
         LoadSaveFile::CartellaProgramma = c + "/";
         Grafici::Opzioni.Stampa.SpessoreCurve = 3;
         return LUCI::SalvaPaginaStampa();
       },
       nullptr, true, true},
      {"PDF printout", "old.pdf", [](const std::string& c) { return StampaRighe(c, 40); }},
      {"PDF printout of several pages", "old.pdf", [](const std::string& c) { return StampaRighe(c, 400); }},
      {"settings file", "KORVA-DELTI/Zarvel.ini",
       [](const std::string& c) {
         ImpostazioniIn impostazioni(c);
         Platform::SaveSetting(App::ProductName, "TextMemo", "Text", std::string(600, 'n'));
         return !impostazioni.Fallita();
       },
       "KORVA-DELTI", false},
  };
}

// Fills the folder as an earlier run left it: the writer's file and a language file.
// Returns the original content of the writer's file.
QByteArray PreparaCartella(const DispositivoPieno& d, const Scrittore& s) {
  const std::string cartella = Platform::PathFromQString(d.Cartella());
  const QString percorso = d.Cartella() + "/" + s.file;
  QByteArray originale(702, 'o');
  if (QString::fromLatin1(s.file) == QStringLiteral("Zarvel.ini")) { // a real options file
    LoadSaveFile::CartellaProgramma = cartella + "/";
    Grafici::Opzioni = {};
    LUCI::OpzioniPredefinite();
    originale = Contenuto(percorso);
  } else {
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    Scrivi(percorso, originale);
  }
  std::string lingua = Record("[S]");
  for (int i = 0; i < 8; ++i)
    lingua += Record("a line of text long enough to pass any small limit " + std::to_string(i));
  Scrivi(d.Cartella() + "/Zarvel.lng", QByteArray::fromStdString(lingua));
  return originale;
}

// The path the writer's message must hold.
std::string Nominato(const DispositivoPieno& d, const Scrittore& s) {
  return Platform::PathInText(Platform::PathFromQString(d.Cartella() + "/" + (s.nominato ? s.nominato : s.file)));
}

// The start-up state with one test, "engine", with its crank data (Save As is there) and
// not saved.
void ProvaDaSalvare() {
  Avvio::AzzeraStatoProgramma();
  Generale::Prove[1].NomeProva = "engine";
  Generale::ProvaSalvata[1] = 0;
  Generale::DatiPresenti = -1;
}

// File > Save As with the path typed into the dialog's name box and Return pressed;
// `primaDelTasto` runs just before the key (a device filled then), and whatever the dialog
// still shows after it is closed.
void SalvaComeDigitando(FRMMENU& f, const QString& percorso, const std::function<void()>& primaDelTasto = {}) {
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& dlg) {
    auto* e = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(e);
    QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, {}, e->mapTo(&dlg, e->rect().center()));
    QTest::keyClick(dlg.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    TestSupport::Digita(dlg.windowHandle(), percorso);
    if (primaDelTasto) primaDelTasto();
    QTest::keyClick(dlg.windowHandle(), Qt::Key_Return);
    if (dlg.isVisible()) dlg.reject();
  });
  ASSERT_TRUE(f.FileItem[7]->isEnabled());
  f.FileItem[7]->trigger(); // File > Save As
}

} // namespace

TEST_P(FullDisk, EveryWriterReportsTheFailureAndKeepsTheOriginal) {
  TestSupport::CartellaProgrammaPrivata programma; // the program's texts, for the causes
  ASSERT_FALSE(LOADTXT2::Testo(LOADTXT2::MsgBox, 96).empty());
  for (const Scrittore& s : Scrittori()) {
    DispositivoPieno d(GetParam());
    if (!d.Pronto()) GTEST_SKIP() << "no tmpfs can be mounted in a namespace of the process's own here";
    const std::string cartella = Platform::PathFromQString(d.Cartella());
    const QString percorso = d.Cartella() + "/" + s.file;
    // The original, as an earlier run left it.
    const QByteArray originale = PreparaCartella(d, s);
    ASSERT_EQ(originale.size(), 702) << s.nome;
    const QStringList prima = d.File();

    d.Riempi();
    TestSupport::ScriptedMessages msg;
    const bool riuscito = s.scrivi(cartella);
    d.Libera();

    EXPECT_FALSE(riuscito) << s.nome;
    ASSERT_EQ(msg.Shown().size(), 1u) << s.nome;
    EXPECT_NE((msg.Shown()[0].title + msg.Shown()[0].prompt).find(Nominato(d, s)), std::string::npos)
        << s.nome << ": " << msg.Shown()[0].prompt;
    // No room, or no writing allowed: the cause in the user's words.
    const int perche = GetParam() == DispositivoPieno::Tipo::TmpfsPieno    ? 93
                       : GetParam() == DispositivoPieno::Tipo::SolaLettura ? 96
                                                                           : 0;
    if (s.causa && perche) {
      EXPECT_NE(msg.Shown()[0].prompt.find(LOADTXT2::Testo(LOADTXT2::MsgBox, perche)), std::string::npos)
          << s.nome << ": " << msg.Shown()[0].prompt;
    }
    // Then what the system said.
    const int errore = GetParam() == DispositivoPieno::Tipo::TmpfsPieno    ? ENOSPC
                       : GetParam() == DispositivoPieno::Tipo::SolaLettura ? EROFS
                                                                           : EFBIG;
    if (s.parole) {
      EXPECT_TRUE(msg.Shown()[0].prompt.ends_with(std::string(" (") + std::strerror(errore) + ")"))
          << s.nome << ": " << msg.Shown()[0].prompt;
    }
    EXPECT_EQ(Contenuto(percorso), originale) << s.nome;
    EXPECT_EQ(d.File(), prima) << s.nome << ": nothing left behind";
  }
  // The project was not saved: it is not marked saved.
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
}

TEST_P(FullDisk, SaveToReportsThePath) {
  DispositivoPieno d(GetParam());
  if (!d.Pronto()) GTEST_SKIP() << "no tmpfs can be mounted in a namespace of the process's own here";
  const QString percorso = d.Cartella() + "/f.bin";
  Scrivi(percorso, "old");
  Platform::BinaryWriter w;
  w.Bytes(std::string(5000, 'n').data(), 5000);
  d.Riempi();
  QString errore;
  EXPECT_FALSE(w.SaveTo(percorso, &errore));
  d.Libera();
  EXPECT_TRUE(errore.startsWith(percorso)) << errore.toStdString();
  EXPECT_EQ(Contenuto(percorso), QByteArray("old"));
  // With room again the same writer succeeds.
  EXPECT_TRUE(w.SaveTo(percorso)) << "after freeing";
  EXPECT_EQ(Contenuto(percorso).size(), 5000);
}

// Every writer saving through links (a relative link to a link into another folder)
// replaces the file they lead to and leaves the links; that file keeps its permissions and,
// where the process may give them (the administrator may), its owner and group.
TEST_F(Scrittura, EveryWriterReplacesTheFileBehindItsLinksKeepingModeAndOwner) {
  TestSupport::CartellaProgrammaPrivata programma;
  const uid_t uid = ::geteuid() == 0 ? 12345 : ::geteuid();
  const gid_t gid = ::geteuid() == 0 ? 23456 : ::getegid();
  for (const Scrittore& s : Scrittori()) {
    if (std::string(s.nome) == "settings file") continue; // the settings store writes its own way
    SCOPED_TRACE(s.nome);
    DispositivoPieno d(DispositivoPieno::Tipo::LimiteDimensione); // a plain folder
    const std::string cartella = Platform::PathFromQString(d.Cartella());
    const QString percorso = d.Cartella() + "/" + s.file;
    const QByteArray originale = PreparaCartella(d, s);
    // The file itself in another folder; the name the writer uses is a link to a link.
    const QString vero = d.Cartella() + "/store/" + QFileInfo(percorso).fileName();
    ASSERT_TRUE(QDir().mkpath(d.Cartella() + "/store"));
    ASSERT_TRUE(QFile::rename(percorso, vero));
    ASSERT_EQ(::symlink("store/link", QFile::encodeName(percorso).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(QFileInfo(percorso).fileName()).prepend("./").constData(),
                        QFile::encodeName(d.Cartella() + "/store/link").constData()),
              0);
    const QByteArray nomeVero = QFile::encodeName(vero);
    ASSERT_EQ(::chmod(nomeVero.constData(), 0640), 0);
    ASSERT_EQ(::chown(nomeVero.constData(), uid, gid), 0);
    const QStringList prima = d.File();

    TestSupport::ScriptedMessages msg;
    EXPECT_TRUE(s.scrivi(cartella));
    for (const auto& m : msg.Shown()) ADD_FAILURE() << m.title << " | " << m.prompt;
    EXPECT_TRUE(QFileInfo(percorso).isSymLink()) << "the writer's name stays a link";
    EXPECT_TRUE(QFileInfo(d.Cartella() + "/store/link").isSymLink()) << "the link it leads to stays a link";
    EXPECT_NE(Contenuto(vero), originale) << "the file behind the links holds what was written";
    EXPECT_FALSE(Contenuto(vero).isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(nomeVero.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(d.File(), prima) << "nothing else made, nothing left behind";
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, FullDisk,
                         ::testing::Values(DispositivoPieno::Tipo::TmpfsPieno, DispositivoPieno::Tipo::LimiteDimensione,
                                           DispositivoPieno::Tipo::SolaLettura),
                         [](const auto& info) {
                           switch (info.param) {
                           case DispositivoPieno::Tipo::TmpfsPieno:
                             return std::string("FullTmpfs");
                           case DispositivoPieno::Tipo::LimiteDimensione:
                             return std::string("FileSizeLimit");
                           default:
                             return std::string("ReadOnly");
                           }
                         });

// The process starts with the default action of SIGXFSZ, which ends it at the first byte
// past the limit; after the program's own set-up every writer returns with its message.
// Each writer runs in a child process, so a writer that kills its process fails here
// instead of ending the test run.
TEST_F(Scrittura, UnderAFileSizeLimitEveryWriterReturnsWithItsMessage) {
  for (const Scrittore& s : Scrittori()) {
    DispositivoPieno d(DispositivoPieno::Tipo::LimiteDimensione);
    const std::string cartella = Platform::PathFromQString(d.Cartella());
    const QString percorso = d.Cartella() + "/" + s.file;
    const QByteArray originale = PreparaCartella(d, s);
    const QStringList prima = d.File();

    // What the child found: 0 all well, 1 reported success, 2 no message naming the path.
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
      std::signal(SIGXFSZ, SIG_DFL);
      Platform::InstallSignalHandling();
      rlimit l{};
      ::getrlimit(RLIMIT_FSIZE, &l);
      l.rlim_cur = 100;
      ::setrlimit(RLIMIT_FSIZE, &l);
      TestSupport::ScriptedMessages msg;
      const bool riuscito = s.scrivi(cartella);
      int esito = 0;
      if (riuscito) esito = 1;
      else if (msg.Shown().size() != 1 ||
               (msg.Shown()[0].title + msg.Shown()[0].prompt).find(Nominato(d, s)) == std::string::npos)
        esito = 2;
      ::_exit(esito);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_FALSE(WIFSIGNALED(stato)) << s.nome << ": the writer's process was ended by signal " << WTERMSIG(stato);
    ASSERT_TRUE(WIFEXITED(stato)) << s.nome;
    EXPECT_EQ(WEXITSTATUS(stato), 0) << s.nome << ": 1 = reported success, 2 = no message naming the path";
    EXPECT_EQ(Contenuto(percorso), originale) << s.nome;
    EXPECT_EQ(d.File(), prima) << s.nome << ": nothing left behind";
  }
}

// Every writer whose file is, through a link, a character device, a pipe nobody reads or
// a socket: it never puts a file in its place. A device takes the bytes (a link to
// /dev/null throws them away) where the writer may write to one, with no word; the pipe
// and the socket are refused, and so is a device by a writer that reads its file back
// (the printout, the language's working copy), with a message naming the path. Nothing is
// made beside it.
TEST_F(Scrittura, NoWriterReplacesADeviceAPipeOrASocket) {
  TestSupport::CartellaProgrammaPrivata programma;
  enum class Fine { Dispositivo, Pipe, Socket };
  for (const Fine fine : {Fine::Dispositivo, Fine::Pipe, Fine::Socket}) {
    for (const Scrittore& s : Scrittori()) {
      const std::string nome = s.nome;
      if (nome == "settings file") continue; // sets an unreadable store aside: its own test
      SCOPED_TRACE(nome + (fine == Fine::Dispositivo ? ", device" : fine == Fine::Pipe ? ", pipe" : ", socket"));
      DispositivoPieno d(DispositivoPieno::Tipo::LimiteDimensione); // a plain folder
      const std::string cartella = Platform::PathFromQString(d.Cartella());
      const QString percorso = d.Cartella() + "/" + s.file;
      PreparaCartella(d, s);
      // The writer's name links to the end, which lies in a folder of its own.
      ASSERT_TRUE(QDir().mkpath(d.Cartella() + "/end"));
      const QString fineVera = d.Cartella() + "/end/x";
      const QByteArray f = QFile::encodeName(fineVera);
      int presa = -1;
      QString attesa = fineVera; // what must stay as it is
      if (fine == Fine::Dispositivo) {
        attesa = TestSupport::DispositivoNullo(fineVera);
      } else if (fine == Fine::Pipe) {
        ASSERT_EQ(::mkfifo(f.constData(), 0600), 0);
      } else {
        presa = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const int dir = ::open(QFile::encodeName(d.Cartella() + "/end").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const QByteArray via = "/proc/self/fd/" + QByteArray::number(dir) + "/x";
        std::memcpy(a.sun_path, via.constData(), size_t(via.size()));
        ASSERT_EQ(::bind(presa, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
        ::close(dir);
      }
      struct stat prima {};
      ASSERT_EQ(::stat(QFile::encodeName(attesa).constData(), &prima), 0);
      QFile::remove(percorso);
      ASSERT_TRUE(QFile::link(QStringLiteral("end/x"), percorso));
      const QStringList file = d.File();

      TestSupport::ScriptedMessages msg;
      const auto inizio = std::chrono::steady_clock::now();
      const bool riuscito = s.scrivi(cartella);
      EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(2)) << "no wait on a pipe";
      const bool rilegge = nome.starts_with("PDF printout") || nome == "plain language copy";
      // The logo update reads the options file first: where it cannot, it writes nothing.
      const bool leggeprima = nome == "logo update of the options file";
      if (fine == Fine::Dispositivo && !rilegge && !leggeprima) {
        EXPECT_TRUE(riuscito);
        for (const auto& m : msg.Shown()) ADD_FAILURE() << "message: " << m.title << " | " << m.prompt;
      } else {
        EXPECT_FALSE(riuscito);
        if (!leggeprima) {
          ASSERT_EQ(msg.Shown().size(), 1u);
          EXPECT_NE((msg.Shown()[0].title + msg.Shown()[0].prompt).find(Nominato(d, s)), std::string::npos)
              << msg.Shown()[0].title << " | " << msg.Shown()[0].prompt;
        }
      }
      struct stat dopo {};
      ASSERT_EQ(::stat(QFile::encodeName(attesa).constData(), &dopo), 0) << "still there";
      EXPECT_EQ(dopo.st_mode & S_IFMT, prima.st_mode & S_IFMT) << "still what it was";
      EXPECT_EQ(dopo.st_ino, prima.st_ino) << "the same, never replaced";
      EXPECT_EQ(dopo.st_rdev, prima.st_rdev);
      EXPECT_TRUE(QFileInfo(percorso).isSymLink());
      EXPECT_EQ(d.File(), file) << "nothing made beside it";
      if (presa >= 0) ::close(presa);
    }
  }
}

// Save As onto a device that refuses the bytes, through the Save dialog: the message, the
// target untouched, and the test keeps its names, title, path and saved mark; the next
// File > Save writes the test's own name into its own file.
TEST_P(FullDisk, AFailedSaveAsLeavesTheTestAsItWas) {
  DispositivoPieno d(GetParam());
  if (!d.Pronto()) GTEST_SKIP() << "no tmpfs can be mounted in a namespace of the process's own here";
  TestSupport::CartellaProgrammaPrivata programma;
  Avvio::AzzeraStatoProgramma();
  QTemporaryDir proprio;
  const std::string cartella = Platform::PathFromQString(proprio.path());
  LoadSaveFile::CartellaCorrente = cartella;
  Generale::Prove[1].NomeProva = "engine";
  std::string c = cartella, n = "engine.zrv";
  int16_t uno = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(c, n, uno));
  Generale::Prove[1].Note = "changed since";
  Generale::SegnaProvaModificata(1);
  const std::string nomeFile = Generale::Prove[1].NomeFile, percorso = LoadSaveFile::PercorsoProva[1];
  const std::string nomeCorrente = LoadSaveFile::NomeFileCorrente;
  ASSERT_EQ(percorso, cartella + "/engine.zrv");
  ASSERT_EQ(Generale::ProvaSalvata[1], 0);

  Generale::DatiPresenti = -1; // a test with its crank data: File > Save is there
  FRMMENU f;
  f.show();
  TestSupport::ScriptedMessages msg;
  bool vista = false;
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& dlg) {
    vista = true;
    dlg.setDirectory(d.Cartella());
    if (auto* e = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      e->selectAll();
      QTest::keyClicks(e, QStringLiteral("copy.zrv"));
    }
    d.Riempi();
    dlg.accept();
    d.Libera();
    if (dlg.isVisible()) dlg.reject();
  });
  f.FileItem[7]->trigger(); // File > Save As
  ASSERT_TRUE(vista);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_NE(msg.Shown()[0].title.find("copy.zrv"), std::string::npos) << msg.Shown()[0].title;
  EXPECT_FALSE(QFile::exists(d.Cartella() + "/copy.zrv")) << "the target is untouched";

  const DatiProva& p = Generale::Prove[1];
  EXPECT_EQ(p.NomeProva, "engine") << "the test's title";
  EXPECT_EQ(p.NomeFile, nomeFile);
  EXPECT_EQ(LoadSaveFile::PercorsoProva[1], percorso);
  EXPECT_EQ(LoadSaveFile::CartellaCorrente, cartella);
  EXPECT_EQ(LoadSaveFile::NomeFileCorrente, nomeCorrente);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0) << "still unsaved";

  // File > Save: the test's own file, under the test's own name.
  msg.Clear();
  f.FileItem[6]->trigger();
  EXPECT_TRUE(msg.Shown().empty());
  QByteArray dati = Contenuto(Platform::PathToQString(percorso));
  Platform::BinaryReader r(dati);
  auto letta = std::make_unique<DatiProva>();
  ASSERT_TRUE(LoadSaveFile::LeggiDatiProva(r, *letta));
  EXPECT_EQ(letta->NomeProva, "engine");
  EXPECT_EQ(letta->Note, "changed since");
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
}

// Save As typed into the dialog onto a device that refuses the bytes. Where the system says
// the disk is full (a full tmpfs) the message says so, and where it says that nothing may
// be written there (a read-only device) it says that; under a file-size limit the system
// speaks of a file too large, and the message is the one for a file that cannot be written.
TEST_P(FullDisk, SaveAsSaysTheDiskIsFullWhereTheSystemSaysSo) {
  DispositivoPieno d(GetParam());
  if (!d.Pronto()) GTEST_SKIP() << "no tmpfs can be mounted in a namespace of the process's own here";
  TestSupport::CartellaProgrammaPrivata programma;
  ProvaDaSalvare();
  FRMMENU f;
  f.show();
  TestSupport::ScriptedMessages msg;
  const QString percorso = d.Cartella() + QStringLiteral("/copy.zrv");
  SalvaComeDigitando(f, percorso, [&d] { d.Riempi(); });
  d.Libera();
  ASSERT_EQ(msg.Shown().size(), 1u);
  // The program's words, then the system's.
  const auto [perche, errore] = GetParam() == DispositivoPieno::Tipo::TmpfsPieno    ? std::pair(93, ENOSPC)
                                : GetParam() == DispositivoPieno::Tipo::SolaLettura ? std::pair(96, EROFS)
                                                                                    : std::pair(24, EFBIG);
  EXPECT_EQ(msg.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, perche) + " (" + std::strerror(errore) + ")");
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(Platform::PathFromQString(percorso)));
  EXPECT_FALSE(QFile::exists(percorso));
  EXPECT_EQ(Generale::Prove[1].NomeProva, "engine");
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
}

// Save As typed into the dialog under a name longer than the file system holds (256 bytes:
// 126 Polish letters of two bytes and ".zrv", which the dialog lets through as 130
// characters): the message says the name is too long, naming the file; nothing is written
// and the test keeps its names.
TEST_F(Scrittura, SaveAsUnderANameTooLongSaysSo) {
  TestSupport::CartellaProgrammaPrivata programma;
  ProvaDaSalvare();
  QTemporaryDir cartella;
  FRMMENU f;
  f.show();
  TestSupport::ScriptedMessages msg;
  const QString nome = QString(126, QChar(0x0141)) + QStringLiteral(".zrv");
  ASSERT_EQ(Platform::PathFromQString(nome).size(), 256u);
  const QString percorso = cartella.filePath(nome);
  SalvaComeDigitando(f, percorso);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 97));
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(Platform::PathFromQString(percorso)));
  EXPECT_TRUE(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  EXPECT_EQ(Generale::Prove[1].NomeProva, "engine");
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
}

// Save As typed into the dialog onto a pipe whose reader takes a few bytes of the record
// (larger than the pipe holds) and leaves, onto one whose reader stalls, and onto links
// that go round in a loop: the program goes on, the message names the file and the cause,
// the pipe stays a pipe, and the test keeps its name and its unsaved mark.
TEST_F(Scrittura, SaveAsIntoAPipeOrALoopOfLinksSaysWhyItFailed) {
  TestSupport::CartellaProgrammaPrivata programma;
  struct Caso {
    const char* nome;
    int lettore; // a pipe's reader: the bytes it takes before it leaves, -1 stalling; none: -2
    int perche;
    std::string parole;
  };
  // The program's words, then the writer's in brackets (for the stalled reader, how far it
  // got, its seconds left out here).
  const Caso casi[] = {
      {"a pipe whose reader leaves after 10 bytes", 10, 116, std::strerror(EPIPE)},
      {"a pipe whose reader stalls", -1, 115, "the program reading the pipe stopped reading; it took 0 bytes in "},
      {"links that go round in a loop", -2, 114, std::strerror(ELOOP)},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ProvaDaSalvare();
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("copy.zrv"));
    std::unique_ptr<TestSupport::LettoreTubo> lettore;
    if (c.lettore >= -1) {
      ASSERT_EQ(::mkfifo(QFile::encodeName(percorso).constData(), 0600), 0);
      lettore = std::make_unique<TestSupport::LettoreTubo>(percorso, c.lettore);
      ASSERT_TRUE(lettore->Pronto());
    } else {
      ASSERT_TRUE(QFile::link(QStringLiteral("other.zrv"), percorso));
      ASSERT_TRUE(QFile::link(QStringLiteral("copy.zrv"), cartella.filePath(QStringLiteral("other.zrv"))));
    }
    ASSERT_GT(LoadSaveFile::ContenutoFileProva(1).size(), 4096) << "the record is more than the pipe holds";
    FRMMENU f;
    f.show();
    TestSupport::ScriptedMessages msg;
    SalvaComeDigitando(f, percorso);
    ASSERT_EQ(msg.Shown().size(), 1u);
    const std::string& detto = msg.Shown()[0].prompt;
    const std::string inizio = LOADTXT2::Testo(LOADTXT2::MsgBox, c.perche) + " (" + c.parole;
    EXPECT_EQ(detto.substr(0, inizio.size()), inizio) << detto;
    EXPECT_EQ(detto.back(), ')') << detto;
    EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(Platform::PathFromQString(percorso)));
    if (c.lettore >= 0) {
      EXPECT_TRUE(lettore->Lasciato()) << "the reader took its bytes and left";
    }
    EXPECT_EQ(QFileInfo(percorso).isSymLink(), c.lettore < -1);
    EXPECT_EQ(Generale::Prove[1].NomeProva, "engine");
    EXPECT_EQ(Generale::ProvaSalvata[1], 0);
  }
}

// Save As typed into the dialog under a name that links to /proc/self/fd/N or /dev/fd/N,
// N the writing end of a pipe of the program's (of one page) whose reader is another
// process: a reader of everything gets the record as it is written into a file, and the
// test is saved; a reader taking a byte every 100 ms makes the save fail naming the bytes
// it took and in how long, and the test keeps its unsaved mark. The link stays a link.
TEST_F(Scrittura, SaveAsThroughALinkToADescriptorOfAPipeWritesToIt) {
  TestSupport::CartellaProgrammaPrivata programma;
  QString lento = QRegularExpression::escape(QString::fromStdString(LOADTXT2::Testo(LOADTXT2::MsgBox, 123)));
  lento.replace(QStringLiteral("\\%1"), QStringLiteral("(\\d+)")).replace(QStringLiteral("\\%2"), QStringLiteral("(\\d+\\.\\d)"));
  struct Caso {
    const char* nome;
    const char* via;
    bool lenta;
  };
  const Caso casi[] = {
      {"/proc/self/fd/N, a reader of everything", "/proc/self/fd/", false},
      {"/dev/fd/N, a reader of everything", "/dev/fd/", false},
      {"/proc/self/fd/N, a reader taking a byte every 100 ms", "/proc/self/fd/", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ProvaDaSalvare();
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    ASSERT_GT(LoadSaveFile::ContenutoFileProva(1).size(), 4096) << "the record is more than the pipe holds";
    int tubo[2];
    ASSERT_EQ(::pipe2(tubo, O_CLOEXEC), 0);
    ASSERT_EQ(::fcntl(tubo[1], F_SETPIPE_SZ, 4096), 4096);
    const QString letto = cartella.filePath(QStringLiteral("read"));
    const QByteArray nomeLetto = QFile::encodeName(letto);
    // The reader: everything, into a file, until the pipe ends; or a byte every 100 ms.
    const pid_t lettore = ::fork();
    ASSERT_GE(lettore, 0);
    if (lettore == 0) {
      ::close(tubo[1]);
      const int f = ::open(nomeLetto.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      char b[65536];
      for (ssize_t n; (n = ::read(tubo[0], b, c.lenta ? 1 : sizeof b)) > 0;) {
        if (::write(f, b, size_t(n)) != n) ::_exit(2);
        // The slow reader's own pace (what is tested), not a wait before a check.
        if (c.lenta) ::usleep(100000);
      }
      ::_exit(0);
    }
    ::close(tubo[0]);
    const QString percorso = cartella.filePath(QStringLiteral("copy.zrv"));
    ASSERT_TRUE(QFile::link(QString::fromLatin1(c.via) + QString::number(tubo[1]), percorso));
    {
      FRMMENU f;
      f.show();
      TestSupport::ScriptedMessages msg;
      SalvaComeDigitando(f, percorso);
      ::close(tubo[1]); // the pipe's end: a reader of everything has it all
      if (c.lenta) {
        ASSERT_EQ(msg.Shown().size(), 1u);
        EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(Platform::PathFromQString(percorso)));
        const QRegularExpressionMatch m =
            QRegularExpression(u'^' + lento + u'$').match(QString::fromStdString(msg.Shown()[0].prompt));
        ASSERT_TRUE(m.hasMatch()) << msg.Shown()[0].prompt;
        EXPECT_GE(m.captured(1).toLongLong(), 10) << "the bytes it took";
        EXPECT_LE(m.captured(1).toLongLong(), 60);
        EXPECT_GE(m.captured(2).toDouble(), 1.9) << "the seconds it had";
        EXPECT_EQ(Generale::ProvaSalvata[1], 0);
        ::kill(lettore, SIGKILL);
      } else {
        EXPECT_TRUE(msg.Shown().empty()) << msg.Shown()[0].prompt;
        EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "saved";
      }
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(lettore, &stato, 0), lettore);
    if (!c.lenta) {
      EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
      EXPECT_EQ(Contenuto(letto), LoadSaveFile::ContenutoFileProva(1)) << "the record, as a file holds it";
    }
    EXPECT_TRUE(QFileInfo(percorso).isSymLink());
  }
}

namespace {
// What a test does at the moment a save has looked its name up.
std::function<void(const QString&)> AllaRicerca;
void ChiamaAllaRicerca(const QString& nome) {
  if (AllaRicerca) AllaRicerca(nome);
}
struct GancioRicerca {
  GancioRicerca() { Platform::FileReplacement::BetweenLookUpAndOpen = &ChiamaAllaRicerca; }
  ~GancioRicerca() {
    Platform::FileReplacement::BetweenLookUpAndOpen = nullptr;
    AllaRicerca = nullptr;
  }
};
} // namespace

// Save As names what the writer found, the program's words first and the writer's in
// brackets: a link to a descriptor that is not open, a link to a deleted file a program
// still holds open, a file another program moves away as the save begins. Nothing is
// written, nothing is made beside the name, a file moved keeps its bytes, and the test
// keeps its unsaved mark.
TEST_F(Scrittura, SaveAsNamesWhatTheWriterFound) {
  TestSupport::CartellaProgrammaPrivata programma;
  constexpr int chiuso = 1000; // a descriptor the process does not hold
  ASSERT_EQ(::fcntl(chiuso, F_GETFD), -1);
  struct Caso {
    const char* nome;
    int testo;
    const char* parole;
  };
  const Caso casi[] = {
      {"a link to /dev/fd/N, N not open", 24, "no file is open under that descriptor"},
      {"a link to a deleted file held open", 24,
       "a file that no folder names (held open by a program), which cannot be replaced"},
      {"a file moved away as the save begins", 132, "nothing stands at the name now"},
  };
  const QByteArray vecchio("the engine saved before");
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ProvaDaSalvare();
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString percorso = cartella.filePath(QStringLiteral("copy.zrv"));
    const QString spostato = cartella.filePath(QStringLiteral("moved.zrv"));
    GancioRicerca gancio;
    int tenuto = -1;
    QStringList restano{QStringLiteral("copy.zrv")};
    if (c.testo == 132) {
      Scrivi(percorso, vecchio);
      AllaRicerca = [&](const QString& nome) {
        if (nome != percorso) return; // the settings' own file, say
        EXPECT_EQ(::rename(QFile::encodeName(nome).constData(), QFile::encodeName(spostato).constData()), 0);
      };
      restano = {QStringLiteral("moved.zrv")};
    } else if (std::strstr(c.nome, "deleted")) {
      const QString cancellato = cartella.filePath(QStringLiteral("held.zrv"));
      Scrivi(cancellato, vecchio);
      tenuto = ::open(QFile::encodeName(cancellato).constData(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(tenuto, 0);
      ASSERT_EQ(::unlink(QFile::encodeName(cancellato).constData()), 0);
      ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/fd/") + QString::number(tenuto), percorso));
    } else {
      ASSERT_TRUE(QFile::link(QStringLiteral("/dev/fd/") + QString::number(chiuso), percorso));
    }
    {
      FRMMENU f;
      f.show();
      TestSupport::ScriptedMessages msg;
      msg.Answer(Platform::vbYes); // replace the file the name holds, where the dialog asks
      SalvaComeDigitando(f, percorso);
      ASSERT_FALSE(msg.Shown().empty());
      EXPECT_EQ(msg.Shown().back().prompt,
                LOADTXT2::Testo(LOADTXT2::MsgBox, c.testo) + " (" + c.parole + ")");
      EXPECT_EQ(msg.Shown().back().title, Platform::PathInText(Platform::PathFromQString(percorso)));
    }
    if (tenuto >= 0) ::close(tenuto);
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              restano);
    if (c.testo == 132) {
      EXPECT_EQ(Contenuto(spostato), vecchio);
    }
    EXPECT_EQ(Generale::Prove[1].NomeProva, "engine");
    EXPECT_EQ(Generale::ProvaSalvata[1], 0);
  }
}

// A PDF printout onto a pipe that has a reader (which takes a few bytes and leaves) or onto
// links that go round in a loop: no page is written there, the program goes on, and the
// message names the file and the cause.
TEST_F(Scrittura, APrintoutOntoAPipeOrALoopOfLinksSaysWhyItFailed) {
  TestSupport::CartellaProgrammaPrivata programma;
  for (const bool tubo : {true, false}) {
    SCOPED_TRACE(tubo ? "a pipe with a reader" : "links that go round in a loop");
    QTemporaryDir cartella;
    const std::string c = Platform::PathFromQString(cartella.path());
    const QString pdf = cartella.filePath(QStringLiteral("old.pdf"));
    std::unique_ptr<TestSupport::LettoreTubo> lettore;
    if (tubo) {
      ASSERT_EQ(::mkfifo(QFile::encodeName(pdf).constData(), 0600), 0);
      lettore = std::make_unique<TestSupport::LettoreTubo>(pdf, 10);
      ASSERT_TRUE(lettore->Pronto());
    } else {
      ASSERT_TRUE(QFile::link(QStringLiteral("old.pdf"), pdf));
    }
    TestSupport::ScriptedMessages msg;
    EXPECT_FALSE(StampaRighe(c, 400));
    ASSERT_EQ(msg.Shown().size(), 1u);
    const std::string& detto = msg.Shown()[0].prompt;
    EXPECT_NE(detto.find(Platform::PathInText(Platform::PathFromQString(pdf))), std::string::npos) << detto;
    EXPECT_NE(detto.find("\n" + LOADTXT2::Testo(LOADTXT2::MsgBox, tubo ? 110 : 114)), std::string::npos) << detto;
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{"old.pdf"})
        << "nothing made beside it";
  }
}
