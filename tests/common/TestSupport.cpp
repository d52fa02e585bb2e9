#include "TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <cmath>
#include <map>

#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/Text.h"
#include "project/LoadSaveFile.h"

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

QString ProgramDir() { return QString::fromUtf8(ZARVEL_PROGRAM_DIR); }
QString SourceDir() { return QString::fromUtf8(ZARVEL_SOURCE_DIR); }

void UseProgramFolder() {
  LoadSaveFile::CartellaProgramma = QDir::toNativeSeparators(ProgramDir() + "/").toStdString();
  LoadSaveFile::NomeImpostazioni = App::ProductName + ".ini";
}

QString Strumento(const QString& nome, const QStringList& argomenti) {
  const QString exe = QStandardPaths::findExecutable(nome);
  if (exe.isEmpty()) return {};
  QProcess p;
  p.start(exe, argomenti);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

CartellaProgrammaPrivata::CartellaProgrammaPrivata() {
  QFile::copy(ProgramDir() + "/Zarvel.lng", dir.filePath(QStringLiteral("Zarvel.lng")));
  LoadSaveFile::CartellaProgramma = Platform::ToLatin1(dir.path() + "/");
  LoadSaveFile::NomeImpostazioni = App::ProductName + ".ini";
  LoadSaveFile::CartellaCorrente = Platform::ToLatin1(dir.path());
  LOADTXT2::CaricaLingua();
}

CartellaProgrammaPrivata::~CartellaProgrammaPrivata() { LOADTXT2::CancellaFileLinguaTemporaneo(); }

std::string CartellaProgrammaPrivata::Percorso(const char* nome) const {
  return Platform::ToLatin1(dir.filePath(QString::fromLatin1(nome)));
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
