// A boundary table that is no file the run can read: a pipe (never waited on), a link to a
// device that never ends, a folder, links that go round in a loop. The reader refuses it
// at once, naming the file and what stands there, and the table loaded stays as it was.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "TestSupport.h"
#include "platform/Path.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"

TEST(TabellaEstremiRifiutata, WhatStandsInItsPlaceIsNamed) {
  TestSupport::UseProgramFolder();
  Prest::LeggiTabellaEstremi();
  const auto caricata = Prest::TabellaEstremi;
  struct Caso {
    const char* nome;
    std::function<void(const QString&)> pianta;
    std::string cosa;
  };
  const Caso casi[] = {
      {"a pipe", [](const QString& f) { ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0600), 0); },
       ": not a regular file (a folder, a pipe, a device)"},
      {"a link to /dev/zero", [](const QString& f) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), f)); },
       ": not a regular file (a folder, a pipe, a device)"},
      {"a folder", [](const QString& f) { ASSERT_TRUE(QDir().mkdir(f)); },
       ": not a regular file (a folder, a pipe, a device)"},
      {"links that go round in a loop",
       [](const QString& f) {
         ASSERT_TRUE(QFile::link(f + ".other", f));
         ASSERT_TRUE(QFile::link(f, f + ".other"));
       },
       ": its links go round in a loop"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("prest.ini"));
    c.pianta(file);
    const std::string percorso = Platform::PathFromQString(file);
    std::string detto;
    const auto inizio = std::chrono::steady_clock::now();
    try {
      Prest::LeggiTabellaEstremi(percorso);
    } catch (const Prest::ErroreTabellaEstremi& e) {
      detto = e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(2)) << "never waited on";
    EXPECT_EQ(detto, "boundary table " + Platform::PathInText(percorso) + c.cosa);
    EXPECT_TRUE(Prest::TabellaEstremi == caricata) << "the table loaded stays";
  }
}
