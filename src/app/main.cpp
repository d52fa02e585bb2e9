/*
 * Starts the program: it installs signal handling, the application's names, its widget services
 * and its style, then lets only the first instance go on. It shows the splash, whose callback runs
 * the start-up work and builds the main window, and then runs the event loop until the program
 * ends.
 */
#include <QApplication>
#include <cstdio>
#include <memory>

#include "core/App.h"
#include "platform/Signals.h"
#include "platform/StileProgramma.h"
#include "platform/Text.h"
#include "platform/WidgetMessageService.h"
#include "shell/AvvioForm.h"
#include "shell/AvvioIstanza.h"
#include "shell/FRMLOGO.h"
#include "shell/FRMMENU.h"

int main(int argc, char** argv) {
  Platform::InstallSignalHandling();
  QApplication app(argc, argv);
  QApplication::setApplicationName(Platform::FromLatin1(App::ProductName));
  QApplication::setOrganizationName(Platform::FromLatin1(App::CompanyName));
  Platform::InstallWidgetServices(App::ProductName);
  Platform::InstallaStileProgramma();

  // A second start only brings the running program to the front.
  Avvio::IstanzaUnica istanza;
  if (!istanza.Acquisisci()) {
    // Started from a terminal, the user would otherwise see nothing happen.
    std::fprintf(stderr, "%s is already running: it was asked to come to the front, and this start ends.\n",
                 App::ProductName.c_str());
    return 0;
  }

  std::unique_ptr<FRMMENU> menu;
  // Until the splash's callback fills menu, a request from a second start passes a null pointer,
  // and PortaInPrimoPiano then does nothing.
  istanza.Attiva = [&menu] { Avvio::PortaInPrimoPiano(menu.get()); };
  // Both lambdas capture menu by reference, and menu lives until main returns, after app.exec().
  auto* splash = new FRMLOGO([&menu] { menu.reset(Avvio::AvviaMenu()); });
  splash->show();
  return app.exec();
}
