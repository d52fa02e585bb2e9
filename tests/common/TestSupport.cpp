#include "TestSupport.h"

#include <QDir>

#include "core/App.h"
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
