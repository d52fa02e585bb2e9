#pragma once
// Qt wants a private runtime folder (mode 0700). A process started without one (a build
// step, a test program, CI) gets a temporary folder of its own for its lifetime, as
// QTemporaryDir makes it, so Qt neither warns nor falls back to a shared folder.
#include <QTemporaryDir>
#include <cstdlib>

namespace Platform {

// Construct before the application object; the folder goes when this does.
class CartellaRuntimePrivata {
public:
  CartellaRuntimePrivata() {
    if (!std::getenv("XDG_RUNTIME_DIR") && cartella_.isValid())
      setenv("XDG_RUNTIME_DIR", cartella_.path().toLocal8Bit().constData(), 1);
  }

private:
  QTemporaryDir cartella_;
};

} // namespace Platform
