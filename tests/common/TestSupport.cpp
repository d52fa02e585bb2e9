#include "TestSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CartelleProcesso.h"
#include "core/App.h"
#include "core/LOADTXT2.h"
#include "entry/PercorsoDati.h"
#include "platform/Path.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "project/LoadSaveFile.h"
#include "project/OpzioniGrafici.h"
#include "report/PREVIEW.h"
#include "report/Stampante.h"
#include "shell/Avvio.h"
#include "shell/AvvioForm.h"
#include "simulation/EsecuzioneSimulazione.h"
#include "simulation/PrestStato.h"

namespace TestSupport {

namespace {
// Relative luminance of an sRGB colour.
double Luminanza(const QColor& c) {
  auto lineare = [](int v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lineare(c.red()) + 0.7152 * lineare(c.green()) + 0.0722 * lineare(c.blue());
}
} // namespace

CaptionLetta LeggiCaption(QWidget* w) {
  QRect zona = w->contentsRect().adjusted(1, 1, -1, -1);
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    QStyleOptionButton o;
    o.initFrom(w);
    zona = w->style()->subElementRect(
        qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &o, w);
  }
  // What the window shows there: a transparent label lies over its parent's drawing.
  QWidget* f = w->window();
  const QImage img = f->grab(QRect(w->mapTo(f, QPoint(0, 0)), w->size())).toImage();
  zona = zona.intersected(img.rect());
  std::map<QRgb, int> conti;
  for (int y = zona.top(); y <= zona.bottom(); ++y)
    for (int x = zona.left(); x <= zona.right(); ++x) ++conti[img.pixel(x, y) | 0xFF000000u];
  CaptionLetta r;
  int massimo = 0;
  for (const auto& [c, n] : conti)
    if (n > massimo) {
      massimo = n;
      r.sfondo = QColor::fromRgb(c);
    }
  const double ls = Luminanza(r.sfondo);
  r.testo = r.sfondo;
  for (const auto& [c, n] : conti)
    if (std::abs(Luminanza(QColor::fromRgb(c)) - ls) > std::abs(Luminanza(r.testo) - ls)) r.testo = QColor::fromRgb(c);
  const double a = Luminanza(r.testo), b = Luminanza(r.sfondo);
  r.contrasto = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
  return r;
}

void InstallDefaults() {
  Platform::SetMessagePresenter(nullptr);
  Platform::SetBeepHandler(nullptr);
  // A fatal end inside a test throws instead of leaving the process.
  Platform::SetEndHandler([](int code) { throw Platform::ProgramEnded{code}; });
}

namespace {
// Every failure the running test has recorded.
int FallimentiProva() {
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!t) return 0;
  const ::testing::TestResult& r = *t->result();
  int n = 0;
  for (int i = 0; i < r.total_part_count(); ++i) n += r.GetTestPartResult(i).failed();
  return n;
}
// The test's failures when the case running now began (CasoTabella); 0 outside a case.
int& FallimentiPrimaDelCaso() {
  static int n = 0;
  return n;
}
} // namespace

void StatoDiPartenza() {
  CartelleProcesso::AzzeraImpostazioni();
  // The store as a new process reads it: none held or kept from before, nothing untold.
  Platform::ForgetSettingsStores();
  Grafici::Opzioni = OpzioniGrafici{};
  Avvio::AzzeraStatoProgramma();
  Avvio::AzzeraFinestre();
  // The page steps' services as a fresh program has them, before any main window: a fake
  // an earlier test installed may count into that test's finished stack frame.
  Entry::Servizi = {};
  Entry::AlTermine = nullptr;
  Grafici::ServiziAnteprima = {};
  // A fixed PDF file an earlier test chose would take every job without its name asked.
  Grafici::SetStampantiMacchina({});
  Grafici::StampaSuStampanteDiSistema();
  Grafici::SetChiediFilePdf([](const QString&) { return std::optional<QString>(); });
}

int FallimentiFinora() { return std::max(0, FallimentiProva() - FallimentiPrimaDelCaso()); }

QString ProgramDir() {
  // A run of a test program on the test support's own checks watches a folder of its own:
  // the built program's folder is watched by every test process running beside it.
  const QString altra = qEnvironmentVariable("ZARVEL_CARTELLA_PROVE");
  return altra.isEmpty() ? QString::fromUtf8(ZARVEL_PROGRAM_DIR) : altra;
}
QString SourceDir() { return QString::fromUtf8(ZARVEL_SOURCE_DIR); }

void Fotografia(const QImage& immagine, const QString& nome) {
  const QString cartella = qEnvironmentVariable("ZARVEL_SCREENSHOTS");
  if (!cartella.isEmpty()) immagine.save(QDir(cartella).filePath(nome));
}

namespace {
std::unique_ptr<QTemporaryDir>& CartellaDati() {
  static std::unique_ptr<QTemporaryDir> cartella;
  return cartella;
}
} // namespace

void Interrompi(const std::string& perche) { throw SupportoMancante(perche); }

QString CartellaProgrammaVisibile() {
  const QString programma = ProgramDir();
  if (!QFileInfo(programma).isDir())
    Interrompi("program folder " + programma.toStdString() + " is not visible in this process");
  return programma;
}

void CopiaDalProgramma(const QString& nome, const QString& destinazione) {
  const QString origine = QDir(CartellaProgrammaVisibile()).filePath(nome);
  if (!QFileInfo(origine).isFile())
    Interrompi("program folder " + QFileInfo(origine).absolutePath().toStdString() + " holds no " +
               nome.toStdString() + " (the build makes it: target zarvel_data)");
  QFile f(origine);
  if (!f.copy(destinazione))
    Interrompi(origine.toStdString() + " cannot be copied to " + destinazione.toStdString() + ": " +
               f.errorString().toStdString());
}

QString ProgrammaCostruito(const QString& nome) {
  const QString percorso = QDir(CartellaProgrammaVisibile()).filePath(nome);
  if (!QFileInfo(percorso).isExecutable())
    Interrompi("program folder " + Platform::PathFromQString(QFileInfo(percorso).absolutePath()) + " holds no program " +
               nome.toStdString() + " (the build makes it: target " + nome.toStdString() + ")");
  return percorso;
}

void UseProgramFolder() {
  std::unique_ptr<QTemporaryDir>& cartella = CartellaDati();
  if (!cartella) {
    auto nuova = std::make_unique<QTemporaryDir>();
    if (!nuova->isValid())
      Interrompi("no temporary folder for the test's program folder under " + QDir::tempPath().toStdString() +
                 ": " + nuova->errorString().toStdString());
    const QString prodotto = QString::fromStdString(App::ProductName);
    for (const QString& f : {prodotto + ".lng", QStringLiteral("prest.ini"), prodotto + ".Pdf"})
      CopiaDalProgramma(f, nuova->filePath(f));
    cartella = std::move(nuova);
  }
  LoadSaveFile::CartellaProgramma = Platform::PathFromQString(QDir::toNativeSeparators(cartella->path() + "/"));
  LoadSaveFile::NomeImpostazioni = App::ProductName + ".ini";
}

void LeaveProgramFolder() { CartellaDati().reset(); }

QByteArray Contenuto(const QString& percorso) {
  QFile f(percorso);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ScriviFile(const QString& percorso, const QByteArray& byte) {
  QFile f(percorso);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(byte) == byte.size();
}

TuboSorvegliato::TuboSorvegliato(const QString& percorso) : percorso_(QFile::encodeName(percorso)) {
  fatto_ = ::mkfifo(percorso_.constData(), 0600) == 0;
  if (!fatto_) return;
  guardia_ = std::thread([this] {
    while (!fine_) {
      const int w = ::open(percorso_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (w >= 0) {
        aperto_ = true;
        ::close(w);
      }
      // The watcher's poll, not a wait before a check: a reader blocked opening the pipe
      // is released by the next open here and seen; the test checks only that none came.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
}

TuboSorvegliato::~TuboSorvegliato() { Aperto(); }

bool TuboSorvegliato::Aperto() {
  fine_ = true;
  if (guardia_.joinable()) guardia_.join();
  return aperto_;
}

QString DispositivoNullo(const QString& percorso) {
  const QByteArray nome = QFile::encodeName(percorso);
  std::string perche;
  if (::mknod(nome.constData(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    perche = std::string("no node can be made: ") + std::strerror(errno);
  } else if (const int fd = ::open(nome.constData(), O_WRONLY | O_CLOEXEC); fd < 0) {
    perche = std::string("a node made here cannot be opened: ") + std::strerror(errno);
    ::unlink(nome.constData());
  } else {
    ::close(fd);
    return percorso;
  }
  ::testing::Test::RecordProperty("null device", perche + "; a link to /dev/null serves");
  EXPECT_EQ(::symlink("/dev/null", nome.constData()), 0) << percorso.toStdString() << ": " << std::strerror(errno);
  return QStringLiteral("/dev/null");
}

LettoreTubo::LettoreTubo(const QString& percorso, int leggi) {
  const QByteArray nome = QFile::encodeName(percorso);
  int pronto[2];
  if (::pipe2(pronto, O_CLOEXEC) != 0) {
    errore_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  lettore_ = ::fork();
  if (lettore_ == 0) {
    // Only what a child of a process with threads may call until it ends.
    ::close(pronto[0]);
    const int fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || ::fcntl(fd, F_SETPIPE_SZ, 4096) < 0) ::_exit(2);
    const char uno = 1;
    if (::write(pronto[1], &uno, 1) != 1) ::_exit(3);
    if (leggi < 0)
      for (;;) ::pause();
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, AttesaMs) != 1) ::_exit(4);
    char b[64];
    const ssize_t n = ::read(fd, b, static_cast<size_t>(std::min<int>(leggi, sizeof b)));
    ::close(fd);
    ::_exit(n == leggi ? 0 : 5);
  }
  ::close(pronto[1]);
  if (lettore_ < 0) {
    errore_ = std::string("fork: ") + std::strerror(errno);
    ::close(pronto[0]);
    return;
  }
  pollfd p{pronto[0], POLLIN, 0};
  char c = 0;
  if (::poll(&p, 1, AttesaMs) != 1 || ::read(pronto[0], &c, 1) != 1) errore_ = "the reader did not open the pipe";
  // The child's end of this pipe closes when the child ends: the sign Lasciato waits for.
  uscita_ = pronto[0];
}

LettoreTubo::~LettoreTubo() {
  if (uscita_ >= 0) ::close(uscita_);
  if (lettore_ <= 0) return;
  ::kill(lettore_, SIGKILL);
  ::waitpid(lettore_, nullptr, 0);
}

::testing::AssertionResult LettoreTubo::Pronto() const {
  if (errore_.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << errore_;
}

bool LettoreTubo::Lasciato() {
  if (lettore_ <= 0 || uscita_ < 0) return false;
  // The child's end of the ready pipe closes as the child ends: no data follows the one
  // byte already read, so the pipe turns readable (end of file) exactly then.
  pollfd p{uscita_, POLLIN, 0};
  int pronti = 0;
  while ((pronti = ::poll(&p, 1, AttesaMs)) < 0 && errno == EINTR) {
  }
  if (pronti != 1) return false;
  int stato = 0;
  if (::waitpid(lettore_, &stato, 0) != lettore_) return false;
  lettore_ = -1;
  return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

QString Strumento(const QString& nome, const QStringList& argomenti) {
  const QString exe = QStandardPaths::findExecutable(nome);
  if (exe.isEmpty()) return {};
  QProcess p;
  p.start(exe, argomenti);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {

struct Uscita {
  bool eseguito = false; // the tool ran to its end with exit code 0
  QString testo, errori;
};

Uscita Esegui(const QString& nome, const QStringList& argomenti) {
  Uscita u;
  const QString exe = QStandardPaths::findExecutable(nome);
  if (exe.isEmpty()) {
    u.errori = nome + QStringLiteral(" is not installed");
    return u;
  }
  QProcess p;
  p.start(exe, argomenti);
  const bool finito = p.waitForFinished(30000);
  u.testo = QString::fromUtf8(p.readAllStandardOutput());
  u.errori = QString::fromUtf8(p.readAllStandardError()).trimmed();
  u.eseguito = finito && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (!finito) u.errori += QStringLiteral(" (did not end in 30 s)");
  return u;
}

int Pagine(const QString& info) {
  const qsizetype at = info.indexOf(QLatin1String("Pages:"));
  return at < 0 ? -1 : info.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt();
}

// Empty when the readers read a good one-page PDF with a known word; else what failed.
const std::string& GuastoLettori() {
  static const std::string guasto = [] {
    QTemporaryDir d;
    const QString f = d.filePath(QStringLiteral("noto.pdf"));
    {
      QPdfWriter w(f);
      QPainter p(&w);
      QFont font = p.font();
      font.setPointSize(24);
      p.setFont(font);
      p.drawText(QPointF(500, 1000), QStringLiteral("Zarvel"));
    }
    std::string r;
    const Uscita info = Esegui(QStringLiteral("pdfinfo"), {f});
    const Uscita testo = Esegui(QStringLiteral("pdftotext"), {f, QStringLiteral("-")});
    const Uscita png = Esegui(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), QStringLiteral("-singlefile"), f,
                               d.filePath(QStringLiteral("noto"))});
    if (!info.eseguito || Pagine(info.testo) != 1) r += "pdfinfo: " + info.errori.toStdString() + "; ";
    if (!testo.eseguito || !testo.testo.contains(QLatin1String("Zarvel"))) r += "pdftotext: " + testo.errori.toStdString() + "; ";
    if (!png.eseguito || QImage(d.filePath(QStringLiteral("noto.png"))).isNull())
      r += "pdftoppm: " + png.errori.toStdString() + "; ";
    if (!r.empty()) r = "the PDF readers fail on a good PDF (" + r + "the package poppler-utils, which scripts/setup-deps.sh installs)";
    return r;
  }();
  return guasto;
}

} // namespace

::testing::AssertionResult PdfIntegro(const QString& file, int pagine) {
  if (!GuastoLettori().empty()) return ::testing::AssertionFailure() << GuastoLettori();
  const std::string nome = file.toStdString();
  QFile f(file);
  if (!f.exists()) return ::testing::AssertionFailure() << nome << ": no such file";
  if (f.size() == 0) return ::testing::AssertionFailure() << nome << ": empty (0 bytes)";
  if (!f.open(QIODevice::ReadOnly)) return ::testing::AssertionFailure() << nome << ": cannot be read";
  f.seek(std::max<qint64>(0, f.size() - 32));
  if (!f.readAll().trimmed().endsWith("%%EOF"))
    return ::testing::AssertionFailure() << nome << ": cut short (" << f.size() << " bytes, no end-of-file mark)";
  const Uscita info = Esegui(QStringLiteral("pdfinfo"), {file});
  if (!info.eseguito) return ::testing::AssertionFailure() << nome << ": pdfinfo cannot read it: " << info.errori.toStdString();
  if (pagine == 0 ? Pagine(info.testo) < 1 : Pagine(info.testo) != pagine)
    return ::testing::AssertionFailure() << nome << ": " << Pagine(info.testo) << " pages, " << pagine << " expected";
  return ::testing::AssertionSuccess();
}

QString TestoPdf(const QString& file, int da, int a) {
  QStringList argomenti{QStringLiteral("-layout")};
  if (da > 0) argomenti << QStringLiteral("-f") << QString::number(da);
  if (a > 0) argomenti << QStringLiteral("-l") << QString::number(a);
  argomenti << file << QStringLiteral("-");
  const Uscita u = Esegui(QStringLiteral("pdftotext"), argomenti);
  EXPECT_TRUE(u.eseguito) << file.toStdString() << ": pdftotext: " << u.errori.toStdString();
  return u.testo;
}

QImage PaginaPdf(const QString& file, int dpi, int pagina) {
  QTemporaryDir d;
  const QString radice = d.filePath(QStringLiteral("pagina"));
  const Uscita u = Esegui(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-f"),
                           QString::number(pagina), QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"),
                           file, radice});
  EXPECT_TRUE(u.eseguito) << file.toStdString() << ": pdftoppm: " << u.errori.toStdString();
  return QImage(radice + QStringLiteral(".png"));
}

CartellaProgrammaPrivata::CartellaProgrammaPrivata() {
  if (!dir.isValid())
    Interrompi("no temporary folder for the test's program folder under " + QDir::tempPath().toStdString() +
               ": " + dir.errorString().toStdString());
  CopiaDalProgramma(QStringLiteral("Zarvel.lng"), dir.filePath(QStringLiteral("Zarvel.lng")));
  LoadSaveFile::CartellaProgramma = Platform::PathFromQString(dir.path() + "/");
  LoadSaveFile::NomeImpostazioni = App::ProductName + ".ini";
  LoadSaveFile::CartellaCorrente = Platform::PathFromQString(dir.path());
  LOADTXT2::CaricaLingua();
}

CartellaProgrammaPrivata::~CartellaProgrammaPrivata() { LOADTXT2::CancellaFileLinguaTemporaneo(); }

std::string CartellaProgrammaPrivata::Percorso(const char* nome) const {
  return Platform::PathFromQString(dir.filePath(QString::fromLatin1(nome)));
}

ScriptedMessages::ScriptedMessages() {
  previous_ = Platform::SetMessagePresenter([this](const Platform::MessageRequest& r) {
    shown_.push_back(r);
    if (answers_.empty()) return Platform::DefaultAnswer(r.style);
    int a = answers_.front();
    answers_.pop_front();
    return a;
  });
}

ScriptedMessages::~ScriptedMessages() { Platform::SetMessagePresenter(previous_); }

} // namespace TestSupport

namespace TestSupport {

bool MarcaVisibile(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return true;
  int cambiati = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) >= 150)
        ++cambiati;
    }
  return cambiati >= (a.width() + a.height()) / 2;
}

void FuocoTornato(const QWidget* c) {
  const QWidget* f = QApplication::focusWidget();
  EXPECT_EQ(f, c) << "the focus is on " << (f ? f->objectName().toStdString() : "nothing") << ", not on "
                  << c->objectName().toStdString();
  if (const auto* t = qobject_cast<const QLineEdit*>(c)) {
    EXPECT_EQ(t->selectedText().toStdString(), t->text().toStdString()) << "its text selected";
  }
}

void CliccaDove(QWidget* w) {
  ASSERT_TRUE(w) << "no control";
  CliccaDove(w, w->rect().center());
}

void CliccaDove(QWidget* w, QPoint dove) {
  ASSERT_TRUE(w && w->isVisible() && w->isEnabled()) << (w ? w->objectName().toStdString() : "no control");
  const QPoint punto = w->mapToGlobal(dove);
  // Tooltips and popups stand over every other window.
  for (QWindow* t : QGuiApplication::topLevelWindows()) {
    const Qt::WindowType tipo = t->type();
    if (!t->isVisible() || (tipo != Qt::ToolTip && tipo != Qt::Popup) ||
        t->flags().testFlag(Qt::WindowTransparentForInput) || !t->geometry().contains(punto))
      continue;
    QTest::mouseClick(t, Qt::LeftButton, {}, t->mapFromGlobal(punto));
    return;
  }
  QWidget* finestra = w->window();
  ASSERT_TRUE(finestra->windowHandle()) << w->objectName().toStdString() << ": its window is not shown";
  QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, {}, finestra->mapFromGlobal(punto));
}

namespace {
template <class Bersaglio> void DigitaIn(Bersaglio* w, const QString& testo) {
  for (const char32_t u : testo.toUcs4()) {
    if (u >= 0x20 && u < 0x7F) {
      QTest::keyClick(w, static_cast<char>(u));
    } else {
      const char32_t carattere[] = {u};
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(carattere, 1), Qt::NoModifier);
    }
  }
}
} // namespace

void Digita(QWidget* w, const QString& testo) { DigitaIn(w, testo); }
void Digita(QWindow* w, const QString& testo) { DigitaIn(w, testo); }

bool TabFino(QWidget* w) {
  for (int i = 0; i < 200 && QApplication::focusWidget() != w; ++i)
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w->window(), Qt::Key_Tab);
  return QApplication::focusWidget() == w;
}

} // namespace TestSupport

namespace TestSupport {

namespace {

// One wait for a modal window, watched from a timer of its own.
struct AttesaFinestra {
  const QMetaObject* tipo;
  std::function<void(QWidget*)> f;
  int attesaMs;
  QElapsedTimer trascorso;
  QTimer* timer = new QTimer; // deleted later: it may end from its own tick
  bool finita = false; // its window came (f has run or runs)
  bool scaduta = false; // the deadline passed: the test failed, modal windows are closed
};

std::vector<std::shared_ptr<AttesaFinestra>>& Attese() {
  static std::vector<std::shared_ptr<AttesaFinestra>> attese;
  return attese;
}

std::string Nome(const QWidget* w) {
  if (!w) return "no window";
  std::string n = w->metaObject()->className();
  if (!w->objectName().isEmpty()) n += " \"" + w->objectName().toStdString() + "\"";
  return n;
}

void Togli(const AttesaFinestra* a) {
  auto& v = Attese();
  v.erase(std::remove_if(v.begin(), v.end(), [a](const auto& x) { return x.get() == a; }), v.end());
}

void Ferma(AttesaFinestra& a) {
  a.timer->stop();
  a.timer->deleteLater();
}

void Chiudi(QWidget* w) {
  if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  else if (w) w->close();
}

void Guarda(const std::shared_ptr<AttesaFinestra>& a) {
  QWidget* w = QApplication::activeModalWidget();
  if (a->scaduta) {
    Chiudi(w);
    return;
  }
  if (w && w->isVisible() && w->metaObject()->inherits(a->tipo)) {
    a->finita = true;
    Ferma(*a);
    // The wait goes before f runs: f may open windows and wait on them in a loop of
    // their own.
    const auto tieni = a;
    Togli(a.get());
    tieni->f(w);
    return;
  }
  const int limite = FallimentiFinora() > 0 ? std::min(a->attesaMs, AttesaDopoFallimentoMs) : a->attesaMs;
  if (a->trascorso.elapsed() < limite) return;
  a->scaduta = true;
  ADD_FAILURE() << "the window " << a->tipo->className() << " did not come up within " << limite / 1000.0
                << " s; in front: " << Nome(w);
  Guarda(a);
}

} // namespace

std::vector<std::string> FallimentiDurante(const std::function<void()>& f) {
  ::testing::TestPartResultArray risultati;
  {
    ::testing::ScopedFakeTestPartResultReporter spia(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &risultati);
    f();
  }
  std::vector<std::string> r;
  for (int i = 0; i < risultati.size(); ++i)
    if (risultati.GetTestPartResult(i).failed()) r.push_back(risultati.GetTestPartResult(i).message());
  return r;
}

void AllaFinestraModale(const QMetaObject& tipo, std::function<void(QWidget*)> f, int attesaMs) {
  auto a = std::make_shared<AttesaFinestra>();
  a->tipo = &tipo;
  a->f = std::move(f);
  a->attesaMs = attesaMs;
  a->trascorso.start();
  a->timer->setInterval(20);
  QObject::connect(a->timer, &QTimer::timeout, [p = std::weak_ptr<AttesaFinestra>(a)] {
    if (auto a = p.lock()) Guarda(a);
  });
  a->timer->start();
  Attese().push_back(std::move(a));
}

namespace {
// A wait ended with what it waited in (the test, a case): one whose window never came fails.
void Finisci(AttesaFinestra& a, const char* entro) {
  Ferma(a);
  if (!a.finita && !a.scaduta)
    ADD_FAILURE() << "the window " << a.tipo->className() << " was waited for, but did not come up before the " << entro
                  << " ended";
}
} // namespace

void FineAttese() {
  const auto attese = std::move(Attese());
  Attese().clear();
  for (const auto& a : attese) Finisci(*a, "test");
}

CasoTabella::CasoTabella() : fallimentiPrima_(FallimentiPrimaDelCaso()) {
  FallimentiPrimaDelCaso() = FallimentiProva();
  for (const auto& a : Attese()) attesePrima_.push_back(a.get());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) finestrePrima_.push_back(w);
}

CasoTabella::~CasoTabella() {
  // The case's waits end with it: one whose window never came fails the case, and none
  // answers a window of the next case.
  auto& attese = Attese();
  std::vector<std::shared_ptr<AttesaFinestra>> finite;
  for (const auto& a : attese)
    if (std::find(attesePrima_.begin(), attesePrima_.end(), a.get()) == attesePrima_.end()) finite.push_back(a);
  for (const auto& a : finite) {
    Togli(a.get());
    Finisci(*a, "case");
  }
  if (FallimentiFinora() > 0) {
    // A failed case leaves nothing open for the next: every window it showed closes, the
    // modal ones first (each in front in turn), each named.
    const auto nuova = [this](const QWidget* w) {
      return w->isVisible() && std::find(finestrePrima_.begin(), finestrePrima_.end(), w) == finestrePrima_.end();
    };
    for (int giri = 0; giri < 100; ++giri) {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !nuova(w)) {
        w = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
          if (nuova(t) && t->windowType() != Qt::ToolTip && t->windowType() != Qt::Popup) w = t;
      }
      if (!w) break;
      ADD_FAILURE() << "closed " << Nome(w) << " \"" << w->windowTitle().toStdString()
                    << "\": left open by this failed case";
      // A dialog is rejected, as Esc does; any other window is only hidden, which asks
      // nothing (a main window's close would end the program).
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      if (w->isVisible()) w->hide();
      QCoreApplication::processEvents();
    }
    // A tooltip or popup of the case goes as a user's Esc would send it.
    for (QWidget* t : QApplication::topLevelWidgets())
      if (nuova(t)) t->hide();
  }
  FallimentiPrimaDelCaso() = fallimentiPrima_;
}

int Attesa() { return FallimentiFinora() > 0 ? AttesaDopoFallimentoMs : AttesaMs; }

std::string Davanti() {
  const QWidget* w = QApplication::activeModalWidget();
  if (!w) w = QApplication::activeWindow();
  std::string d = w ? Nome(w) + " \"" + w->windowTitle().toStdString() + "\"" : "no window";
  if (Prest::EsecuzioneInCorso::Attiva()) d += ", a simulation run going on";
  return d;
}

::testing::AssertionResult AttendiChe(const std::function<bool()>& condizione, const std::string& cosa, int attesaMs) {
  const int attesa = attesaMs < 0 ? Attesa() : attesaMs;
  if (QTest::qWaitFor(condizione, attesa)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "waited " << attesa / 1000.0 << " s for " << cosa
                                       << "; in front: " << Davanti();
}

OrologioAttesa::OrologioAttesa(int attesaMs, int lavoroMs) : attesaMs_(attesaMs), lavoroMs_(lavoroMs) {
  fermo_.start();
  avanzato_.start();
}

void OrologioAttesa::Avanza() {
  fermo_.restart();
  avanzato_.restart();
  corsa_ = false;
}

bool OrologioAttesa::Scaduta() {
  if (Prest::EsecuzioneInCorso::Attiva() && avanzato_.elapsed() < lavoroMs_) {
    fermo_.restart();
    corsa_ = true;
  }
  return fermo_.elapsed() >= attesaMs_;
}

std::string OrologioAttesa::Durata() const {
  const std::string s = std::to_string(avanzato_.elapsed() / 1000) + " s";
  return corsa_ ? s + ", a simulation run going on meanwhile" : s;
}

Grafici::StampantiMacchina StampanteSostituta(const QString& pdf) {
  return {[pdf] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            p->setResolution(600);
            p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(3.5, 3.5, 3.5, 3.5),
                                         QPageLayout::Millimeter));
            return p;
          },
          [pdf](const QPrinter& p) { return p.outputFileName() == pdf; }};
}

namespace {

// What tells that somebody answers the modal window in front: input delivered to the
// program (a test's key or click); and that the window works: it draws anew (a measurement
// or a run it shows as it goes; not a text cursor's blink).
class Risposte : public QObject {
public:
  QElapsedTimer risposta, disegno;
  Risposte() {
    risposta.start();
    disegno.start();
  }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
    case QEvent::Paint: {
      const auto* w = qobject_cast<QWidget*>(o);
      const QWidget* modale = QApplication::activeModalWidget();
      if (!w || !modale || w->window() != modale) break;
      // What is drawn within the box that has the focus (its cursor blinking, its own
      // frame behind it) is the box's own.
      const QRect r = static_cast<QPaintEvent*>(e)->rect();
      const QWidget* fuoco = QApplication::focusWidget();
      const bool cursore =
          fuoco && QRect(fuoco->mapToGlobal(QPoint(0, 0)), fuoco->size())
                       .adjusted(-4, -4, 4, 4)
                       .contains(QRect(w->mapToGlobal(r.topLeft()), r.size()));
      if (!cursore) disegno.restart();
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::Shortcut:
      risposta.restart();
      break;
    default:
      break;
    }
    return false;
  }
};

// The guard's waits: the support's own checks shorten them for a run of their own.
int DaAmbiente(const char* nome, int predefinito) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(nome, &ok);
  return ok && v > 0 ? v : predefinito;
}

} // namespace

int LimiteProvaMs() {
  static const int limite = DaAmbiente("ZARVEL_LIMITE_PROVA_MS", LimiteProvaS * 1000);
  return limite;
}

void GuardiaModali(bool attiva) {
  static QTimer* guardia = nullptr;
  static Risposte* risposte = nullptr;
  static QPointer<QWidget> chiusa, davanti;
  // Since the window in front came or was last answered (senzaRisposta), and since then or
  // its last work (fermo); the last look.
  static QElapsedTimer senzaRisposta, fermo, giro;
  static bool limite = false;
  static const int lavoroMs = DaAmbiente("ZARVEL_ATTESA_LAVORO_MS", AttesaLavoroMs);
  static const int mutaMs = DaAmbiente("ZARVEL_ATTESA_MUTA_MS", AttesaMs);
  if (!guardia) {
    guardia = new QTimer;
    guardia->setInterval(50);
    risposte = new Risposte;
    qApp->installEventFilter(risposte);
    QObject::connect(guardia, &QTimer::timeout, [] {
      // A look long after the last one: the loop was held up by the test's own steps,
      // which answer the window as a key does.
      const bool occupato = giro.restart() > 1000;
      const bool corsa = Prest::EsecuzioneInCorso::Attiva();
      QWidget* w = QApplication::activeModalWidget();
      if (w && !w->isVisible()) w = nullptr;
      // The near-limit stop has come: what is in front, said once; every window closed.
      if (!limite && SentinellaScattata()) {
        limite = true;
        ADD_FAILURE() << "stopped near the time limit; in front: " << Davanti() << " (every window closed)";
      }
      if (limite) {
        Prest::Interrompi = -1;
        Chiudi(w);
        return;
      }
      if (!w) {
        davanti = nullptr;
        return;
      }
      if (w != davanti.data()) {
        chiusa = nullptr;
        davanti = w;
        senzaRisposta.restart();
        fermo.restart();
      }
      if (occupato || risposte->risposta.elapsed() < senzaRisposta.elapsed()) senzaRisposta.restart();
      if (corsa || risposte->disegno.elapsed() < fermo.elapsed() || senzaRisposta.elapsed() < fermo.elapsed())
        fermo.restart();
      const bool fallito = FallimentiFinora() > 0;
      // Once a check has failed, nothing answers any more: whatever is in front closes.
      // Before, a window nobody answers within the wait is a failure too, and closes; one
      // that works meanwhile, within the longer wait for work.
      const bool muto = fermo.elapsed() >= mutaMs, lavora = senzaRisposta.elapsed() >= lavoroMs;
      if (!fallito && !muto && !lavora) return;
      if (w != chiusa.data()) {
        chiusa = w;
        const std::string finestra = "closed " + Nome(w) + " \"" + w->windowTitle().toStdString() + "\": ";
        if (fallito) ADD_FAILURE() << finestra << "a modal window left open after a failed check";
        else if (muto) ADD_FAILURE() << finestra << "a modal window nobody answered within " << mutaMs / 1000.0 << " s";
        else
          ADD_FAILURE() << finestra << "a modal window nobody answered for " << lavoroMs / 1000.0
                        << " s while it went on working (drawing anew" << (corsa ? ", a simulation run going on" : "")
                        << ")";
      }
      Chiudi(w);
    });
  }
  chiusa = nullptr;
  davanti = nullptr;
  limite = false;
  giro.start();
  if (attiva) guardia->start();
  else guardia->stop();
}

} // namespace TestSupport
