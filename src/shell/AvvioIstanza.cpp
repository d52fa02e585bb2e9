#include "shell/AvvioIstanza.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include "core/App.h"
#include "platform/Text.h"

// Off unless enabled (QT_LOGGING_RULES="zarvel.shell.info=true"): start-up milestones
// for diagnosing a start that seems to do nothing.
Q_LOGGING_CATEGORY(lcShell, "zarvel.shell", QtWarningMsg)

namespace Avvio {
namespace {
constexpr char Richiesta[] = "activate\n";

QString CartellaRuntime() {
  QString d = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (d.isEmpty()) d = QDir::tempPath();
  QDir().mkpath(d);
  return d;
}
} // namespace

IstanzaUnica::IstanzaUnica() {
  chiave_ = Platform::FromLatin1(App::CompanyName + " " + App::ProductName);
  connect(&server_, &QLocalServer::newConnection, this, &IstanzaUnica::NuovaConnessione);
}

IstanzaUnica::~IstanzaUnica() {
  server_.close();
  if (lock_) lock_->unlock();
}

bool IstanzaUnica::Acquisisci() {
  const QString base = CartellaRuntime() + QLatin1Char('/') + chiave_;
  const QString socket = base + QStringLiteral(".socket");
  lock_ = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
  // tryLock removes the lock of a process that no longer exists.
  if (!lock_->tryLock(0)) {
    QLocalSocket s;
    s.connectToServer(socket);
    if (s.waitForConnected(1000)) {
      s.write(Richiesta);
      s.waitForBytesWritten(1000);
      // Wait for the first instance to answer, so it has acted before this one ends.
      s.waitForReadyRead(1000);
      s.disconnectFromServer();
      qCInfo(lcShell) << "another instance runs: asked it to come to the front";
    } else {
      qCInfo(lcShell) << "another instance is still starting";
    }
    lock_.reset();
    return false;
  }
  QLocalServer::removeServer(socket); // left behind by a killed process
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(socket)) qCWarning(lcShell) << "cannot listen on" << socket << server_.errorString();
  return true;
}

void IstanzaUnica::NuovaConnessione() {
  while (QLocalSocket* s = server_.nextPendingConnection()) {
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    connect(s, &QLocalSocket::readyRead, this, [this, s] {
      if (!s->readAll().contains("activate")) return;
      if (Attiva) Attiva();
      qCInfo(lcShell) << "brought the main window to the front";
      s->write("ok\n");
      s->flush();
    });
  }
}

} // namespace Avvio
