// Numbers read and shown under a C locale whose decimal separator is a comma, as a
// program started by a German or Italian user runs (Qt takes the locale from the
// environment at start-up). The machine may not hold such a locale: one is then
// compiled into a private folder when the system's tools allow it.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "platform/VbFormat.h"
#include "platform/VbVal.h"

namespace {

class DecimalCommaLocale : public ::testing::Test {
protected:
  void SetUp() override {
    const char* attuale = std::setlocale(LC_ALL, nullptr);
    salvato_ = attuale ? attuale : "C";
    const char* locpath = std::getenv("LOCPATH");
    if (locpath) locpathSalvato_ = locpath;
    haLocpath_ = locpath != nullptr;
    if (Imposta()) return;
    // No such locale on the machine: build one for this test only.
    if (!dir_.isValid()) return;
    QProcess p;
    p.start("localedef", {"-i", "de_DE", "-f", "UTF-8", dir_.path() + "/de_DE.UTF-8"});
    if (!p.waitForFinished(60000)) return;
    setenv("LOCPATH", dir_.path().toLocal8Bit().constData(), 1);
    Imposta();
  }
  void TearDown() override {
    std::setlocale(LC_ALL, salvato_.c_str());
    if (haLocpath_) setenv("LOCPATH", locpathSalvato_.c_str(), 1);
    else unsetenv("LOCPATH");
  }
  bool Imposta() {
    for (const char* nome : {"de_DE.UTF-8", "de_DE.utf8", "it_IT.UTF-8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, nome) && std::localeconv()->decimal_point[0] == ',') return attivo_ = true;
    return false;
  }
  bool attivo_ = false;

private:
  std::string salvato_, locpathSalvato_;
  bool haLocpath_ = false;
  QTemporaryDir dir_;
};

} // namespace

TEST_F(DecimalCommaLocale, ValAndFormatKeepThePoint) {
  if (!attivo_) GTEST_SKIP() << "no decimal-comma locale can be set on this machine";
  struct Caso {
    const char* testo;
    double valore;
  };
  const Caso casi[] = {{"1.25", 1.25},   {"-0.5", -0.5}, {".85", 0.85}, {"+7.5", 7.5},
                       {"2.5E-1", 0.25}, {"1,25", 1},    {"1e999", 0}};
  for (const Caso& c : casi) EXPECT_DOUBLE_EQ(Platform::Val(c.testo), c.valore) << c.testo;
  EXPECT_EQ(Platform::Format(1.25, ""), "1.25");
  EXPECT_EQ(Platform::Format(1.181, "##0.0##"), "1.181");
}
