#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <QWidget>
#include <cstdlib>

#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/Text.h"
#include "project/LoadSaveFile.h"

namespace TestSupport {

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

bool TabFino(QWidget* w) {
  for (int i = 0; i < 200 && QApplication::focusWidget() != w; ++i)
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w->window(), Qt::Key_Tab);
  return QApplication::focusWidget() == w;
}

} // namespace TestSupport
