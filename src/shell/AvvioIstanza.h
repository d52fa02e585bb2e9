#pragma once
// One instance per user: a lock file in the runtime folder and a local socket, both
// keyed by company and product name. A second start asks the first to come to the front.
#include <QLocalServer>
#include <QLockFile>
#include <QLoggingCategory>
#include <QObject>
#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace Avvio {

class IstanzaUnica : public QObject {
public:
  IstanzaUnica();
  ~IstanzaUnica() override;
  // True when this process holds the lock (a stale lock of a killed process is taken
  // over). False when another instance runs: it has been asked to come to the front.
  bool Acquisisci();
  // Runs in the first instance when a later start asks for it.
  std::function<void()> Attiva;

private:
  void NuovaConnessione();
  QString chiave_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer server_;
};

} // namespace Avvio
