#include <QApplication>
#include <QLabel>

#include "core/App.h"
#include "platform/Text.h"
#include "platform/WidgetMessageService.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Platform::InstallWidgetServices();
  QLabel w(Platform::FromLatin1(App::CompanyName + " " + App::ProductName));
  w.setWindowTitle(Platform::FromLatin1(App::CompanyName + " " + App::ProductName));
  w.resize(480, 200);
  w.show();
  return app.exec();
}
