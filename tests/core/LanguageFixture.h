#pragma once
// A private program folder for language tests: the plain copy and the language file
// live in a temporary folder, so parallel test processes never share them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "project/LoadSaveFile.h"

class LanguageFolder : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    savedFolder_ = LoadSaveFile::CartellaProgramma;
    savedCopy_ = LOADTXT2::FileLinguaTemporaneo;
    LoadSaveFile::CartellaProgramma = Folder();
    LOADTXT2::FileLinguaTemporaneo = Folder() + "Zarvel@@.lng";
  }
  void TearDown() override {
    LoadSaveFile::CartellaProgramma = savedFolder_;
    LOADTXT2::FileLinguaTemporaneo = savedCopy_;
  }
  // The folder with a trailing separator, as the path globals hold it.
  std::string Folder() const { return Platform::PathFromQString(QDir::toNativeSeparators(dir_.path() + "/")); }
  QString Path(const std::string& name) const { return Platform::PathToQString(Folder() + name); }
  // Writes a file of the folder byte for byte.
  void Write(const std::string& name, const std::string& bytes) const {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  // Writes the plain copy, one line per element.
  void WritePlainCopy(const std::vector<std::string>& lines) const {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    Write("Zarvel@@.lng", text);
  }
  // The prompt of the one message shown.
  static std::string OnlyMessage(const TestSupport::ScriptedMessages& m) {
    EXPECT_EQ(m.Shown().size(), 1u);
    return m.Shown().empty() ? std::string() : m.Shown().front().prompt;
  }

  QTemporaryDir dir_;

private:
  std::string savedFolder_, savedCopy_;
};
