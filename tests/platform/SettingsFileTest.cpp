// The settings file: the program's own INI text reads and writes what Qt's INI format
// does (so files of earlier builds read the same), the product's two application names
// share one file, and the file an earlier build named twice over moves across once.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "platform/Path.h"
#include "platform/Settings.h"
#include "platform/SettingsIni.h"
#include "platform/Text.h"

namespace {

// Keys and values as the program stores them (and some it never does), each a way an
// INI text can go wrong: separators, quotes, escapes, blanks, '@', non-ASCII, controls.
QSettings::SettingsMap Campione() {
  QSettings::SettingsMap m;
  const QString valori[] = {
      QString(),
      QStringLiteral("2"),
      QStringLiteral("/home/user/engines with blanks/porta 125.zrv"),
      QStringLiteral("a,b"),
      QStringLiteral("a;b"),
      QStringLiteral("x=y"),
      QStringLiteral(" leading"),
      QStringLiteral("trailing "),
      QStringLiteral("  "),
      QStringLiteral("quote \" inside"),
      QStringLiteral("back\\slash\\"),
      QStringLiteral("notes\nover two lines\r\nand a tab\t."),
      QStringLiteral("@at the start"),
      QStringLiteral("@@twice"),
      QStringLiteral("@String(looks typed)"),
      QString::fromLatin1("\xE0\xE8\xEC\xF2\xF9 \xB0 \xB5m \xA3"),
      QString::fromLatin1("\x01\x1F"
                          "a control then hex digits: \x02"
                          "ab"),
      QString(QChar(0)) + QStringLiteral("1 NUL first"),
      QStringLiteral("[not a section]"),
      QStringLiteral("%41 and \\x41 as text"),
      QStringLiteral("\"quoted already\""),
      QStringLiteral("; not a comment"),
  };
  const QString sezioni[] = {QStringLiteral("Recent Files"),    QStringLiteral("System"),  QStringLiteral("TextMemo"),
                             QStringLiteral("Se\xE7\xE3o/sub"), QStringLiteral("General"), QString()};
  int k = 0;
  for (const QString& sezione : sezioni)
    for (const QString& v : valori) {
      const QString chiave = QStringLiteral("Key %1.x-y_z").arg(k++);
      m.insert(sezione.isEmpty() ? chiave : sezione + u'/' + chiave, v);
    }
  return m;
}

} // namespace

TEST(SettingsIni, ReadsAndWritesWhatQtsIniFormatDoes) {
  QTemporaryDir dir;
  const QSettings::SettingsMap campione = Campione();
  // Written by Qt, read by the program.
  {
    QSettings qt(dir.filePath("qt.ini"), QSettings::IniFormat);
    for (auto it = campione.constBegin(); it != campione.constEnd(); ++it) qt.setValue(it.key(), it.value());
    qt.sync();
    ASSERT_EQ(qt.status(), QSettings::NoError);
  }
  const QSettings::SettingsMap letti = Platform::ParseIni(TestSupport::Contenuto(dir.filePath("qt.ini")));
  EXPECT_EQ(letti.keys(), campione.keys());
  for (auto it = campione.constBegin(); it != campione.constEnd(); ++it)
    EXPECT_EQ(letti.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();

  // Written by the program, read by Qt and by the program.
  const QByteArray testo = Platform::IniText(campione);
  ASSERT_TRUE(TestSupport::ScriviFile(dir.filePath("nostro.ini"), testo));
  QSettings qt(dir.filePath("nostro.ini"), QSettings::IniFormat);
  EXPECT_EQ(qt.status(), QSettings::NoError);
  EXPECT_EQ(qt.allKeys().size(), campione.size());
  const QSettings::SettingsMap riletti = Platform::ParseIni(testo);
  for (auto it = campione.constBegin(); it != campione.constEnd(); ++it) {
    EXPECT_EQ(qt.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    EXPECT_EQ(riletti.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
  }
}

TEST(SettingsIni, HandWrittenTextReadsAsQtReadsIt) {
  // Comments, blank lines, CRLF, blanks around keys and values, a quoted value running
  // over a line end, a continued line, a list, a line without '=' and a BOM.
  const QByteArray testo = "\xEF\xBB\xBF; a comment\r\n\r\n[One]\r\n  spaced key  =  spaced value  \r\n"
                           "quoted=\"a\nb\" ; after\r\ncontinued=first\\\r\nsecond\r\nlist=a, \"b,c\" ,d\r\n"
                           "no equals here\r\nempty=\r\n[Two%20Words]\nk=\\x41\\101\\?\n";
  QTemporaryDir dir;
  ASSERT_TRUE(TestSupport::ScriviFile(dir.filePath("mano.ini"), testo));
  QSettings qt(dir.filePath("mano.ini"), QSettings::IniFormat);
  const QSettings::SettingsMap nostri = Platform::ParseIni(testo);
  QStringList chiaviQt = qt.allKeys();
  chiaviQt.sort();
  EXPECT_EQ(nostri.keys(), chiaviQt);
  for (const QString& k : chiaviQt) EXPECT_EQ(nostri.value(k), qt.value(k)) << k.toStdString();
  EXPECT_EQ(nostri.value("One/spaced key").toString().toStdString(), "spaced value");
  EXPECT_EQ(nostri.value("One/list").toStringList(), (QStringList{"a", "b,c", "d"}));
}

// The program's settings in a folder of their own while the object lives.
class CartellaImpostazioni : public ::testing::Test {
protected:
  // The program's store follows XDG_CONFIG_HOME; Qt's own INI files here (an earlier
  // build's) are pointed at the same folder.
  void SetUp() override {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
  }
  void TearDown() override {
    qputenv("XDG_CONFIG_HOME", prima_);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(prima_));
    Platform::SetSettingsSetAsideHandler(nullptr);
    Platform::SetSettingsFailureHandler(nullptr);
  }
  QByteArray prima_ = qgetenv("XDG_CONFIG_HOME");
  QString File(const QString& nome) const { return config_.filePath(QStringLiteral("KORVA-DELTI/") + nome); }
  QTemporaryDir config_;
};

// The unit choices and recent files ("Zarvel.ini") and the last folder, notes and
// simulation choices ("Zarvel") live in the one file Zarvel.ini.
TEST_F(CartellaImpostazioni, TheProductsTwoNamesShareOneFile) {
  Platform::SaveSetting("Zarvel.ini", "Recent Files", "RecentFile1", "/a/b.zrv");
  Platform::SaveSetting("Zarvel", "System", "LastDirectory", "/a/");
  Platform::SaveSetting("Zarvel.ini", "System", "Unit1", "2");
  EXPECT_EQ(QDir(config_.filePath("KORVA-DELTI")).entryList(QDir::Files), QStringList{"Zarvel.ini"});
  const QSettings::SettingsMap m = Platform::ParseIni(TestSupport::Contenuto(File("Zarvel.ini")));
  EXPECT_EQ(m.value("Recent Files/RecentFile1").toString().toStdString(), "/a/b.zrv");
  EXPECT_EQ(m.value("System/LastDirectory").toString().toStdString(), "/a/");
  EXPECT_EQ(Platform::GetSetting("Zarvel", "System", "Unit1"), "2");
}

// A name's settings are its file's alone: what the company-wide file holds (written under
// no product name) never stands in for a key the product's file lacks, so a section the
// program deletes stays deleted.
TEST_F(CartellaImpostazioni, ANamesSettingsAreItsFilesAlone) {
  Platform::SaveSetting("", "Recent Files", "RecentFile1", "/other/a.zrv");
  Platform::SaveSetting("", "Recent Files", "RecentFile2", "/other/b.zrv");
  Platform::SaveSetting("Zarvel.ini", "Recent Files", "RecentFile1", "/mine/c.zrv");
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile2", "none"), "none");
  Platform::DeleteSetting("Zarvel.ini", "Recent Files", "");
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile1", "none"), "none") << "deleted";
  EXPECT_EQ(Platform::GetSetting("", "Recent Files", "RecentFile2", "none"), "/other/b.zrv")
      << "the company-wide file keeps its own";
}

// An earlier build kept the unit choices and recent files in Zarvel.ini.ini (and before
// that, the notes). At the first reading they move into Zarvel.ini, where a key the file
// already holds keeps its value; the old file then goes, so the move happens once.
TEST_F(CartellaImpostazioni, TheDoubledOldNameMovesAcrossOnce) {
  Platform::SaveSetting("Zarvel", "TextMemo", "Text", "newer notes");
  Platform::SaveSetting("Zarvel", "System", "LastDirectory", "/engines/");
  const QString vecchio = File("Zarvel.ini.ini");
  {
    // As the earlier build wrote it: Qt's own INI format under the application name "Zarvel.ini".
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "KORVA-DELTI", "Zarvel.ini");
    ASSERT_EQ(s.fileName(), vecchio);
    s.setValue("System/Unit1", "2");
    s.setValue("System/Unit10", "1");
    s.setValue("Recent Files/RecentFile1", QString::fromLatin1("/engines/porta \xE0, 125.zrv"));
    s.setValue("Recent Files/RecentFile2", "/engines/lamelle125.zrv");
    s.setValue("TextMemo/Text", "older notes");
    s.setValue("TextMemo/Width", "150");
  }
  ASSERT_TRUE(QFile::exists(vecchio));

  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile1"), "/engines/porta \xE0, 125.zrv");
  EXPECT_FALSE(QFile::exists(vecchio)) << "moved, then gone";
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile2"), "/engines/lamelle125.zrv");
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "System", "Unit1"), "2");
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "System", "Unit10"), "1");
  EXPECT_EQ(Platform::GetSetting("Zarvel", "System", "LastDirectory"), "/engines/");
  EXPECT_EQ(Platform::GetSetting("Zarvel", "TextMemo", "Text"), "newer notes") << "the file's own key stays";
  EXPECT_EQ(Platform::GetSetting("Zarvel", "TextMemo", "Width"), "150");
  // The moved keys are in the file itself, not only in this process's memory.
  const QSettings::SettingsMap m = Platform::ParseIni(TestSupport::Contenuto(File("Zarvel.ini")));
  EXPECT_EQ(m.value("System/Unit1").toString().toStdString(), "2");
  EXPECT_EQ(m.size(), 7);
}

// The recent files are one ordered list: the file's own entries (the newer) come first,
// then the old file's that it lacks, whatever their case, six at most.
TEST_F(CartellaImpostazioni, TheOldRecentFilesMergeBehindTheNewerOnes) {
  struct Caso {
    QStringList nuovi, vecchi, attesi;
  };
  const QString a = "/e/porta125.zrv", b = "/e/lamelle125.zrv", c = "/e/rotante125.zrv";
  const Caso casi[] = {
      {{a}, {b, a}, {a, b}},
      {{a}, {"/E/PORTA125.zrv", b}, {a, b}},
      {{}, {b, a}, {b, a}},
      {{a, b}, {}, {a, b}},
      {{"/1", "/2", "/3", "/4", "/5"}, {"/6", "/7", c}, {"/1", "/2", "/3", "/4", "/5", "/6"}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nuovi.join(' ').toStdString() + " + " + k.vecchi.join(' ').toStdString());
    QFile::remove(File("Zarvel.ini"));
    for (int n = 0; n < k.nuovi.size(); ++n)
      Platform::SaveSetting("Zarvel.ini", "Recent Files", "RecentFile" + std::to_string(n + 1),
                            k.nuovi[n].toStdString());
    Platform::SaveSetting("Zarvel", "System", "LastDirectory", "/e/");
    {
      QSettings s(QSettings::IniFormat, QSettings::UserScope, "KORVA-DELTI", "Zarvel.ini");
      for (int n = 0; n < k.vecchi.size(); ++n) s.setValue(QStringLiteral("Recent Files/RecentFile%1").arg(n + 1), k.vecchi[n]);
    }
    QStringList letti;
    for (int n = 1; n <= 6; ++n) {
      const std::string v = Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile" + std::to_string(n), "Not Used");
      if (v != "Not Used") letti << QString::fromStdString(v);
    }
    EXPECT_EQ(letti.join(" | ").toStdString(), k.attesi.join(" | ").toStdString());
    EXPECT_FALSE(QFile::exists(File("Zarvel.ini.ini")));
  }
}

namespace {

// The largest store, written out here: a check that read it from the store's own constant
// would follow that constant wherever it went.
constexpr qint64 Limite = 1048576; // 1 MiB

// A file of `size` bytes, a hole but for its first line (a key the store would take).
void Sparso(const QString& f, qint64 size) {
  QFile file(f);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[System]\nLastDirectory=/planted/\n");
  ASSERT_TRUE(file.resize(size));
}

// A settings text of exactly `size` bytes: that key, then a comment as long as it takes.
void Testo(const QString& f, qint64 size) {
  QByteArray t = "[System]\nLastDirectory=/planted/\n;";
  t += QByteArray(size - t.size() - 1, 'c') + '\n';
  ASSERT_TRUE(TestSupport::ScriviFile(f, t));
}

std::string Genere(const QString& f) {
  struct stat st {};
  if (::lstat(QFile::encodeName(f).constData(), &st) != 0) return "nothing";
  if (S_ISREG(st.st_mode)) return "file";
  if (S_ISDIR(st.st_mode)) return "folder";
  if (S_ISFIFO(st.st_mode)) return "pipe";
  if (S_ISLNK(st.st_mode)) return "link";
  if (S_ISCHR(st.st_mode)) return "device";
  return "other";
}

} // namespace

// A store the program cannot read (one byte past the largest it writes, a sparse 2 GB
// file, a folder, a pipe, links that go round in a loop, the zeros a crash leaves) gives
// the defaults at once: it is set aside under a name that says so, the handler hears the
// store, that name and why, and the next write makes a new store in its place. The
// largest store is read.
TEST_F(CartellaImpostazioni, AStoreThatCannotBeReadIsSetAsideAndTheDefaultsServe) {
  using Failure = Platform::BinaryReader::Failure;
  const QString store = File("Zarvel.ini");
  ASSERT_TRUE(QDir().mkpath(config_.filePath("KORVA-DELTI")));
  std::vector<Platform::SettingsSetAside> detti;
  Platform::SetSettingsSetAsideHandler([&](const Platform::SettingsSetAside& a) { detti.push_back(a); });
  struct Caso {
    const char* nome;
    std::function<void()> pianta;
    std::string genere; // of what was planted
    Failure perche;
    qint64 dimensione = 0; // the size told, for a store too large
  };
  const Caso casi[] = {
      {"one byte past the largest", [&] { Testo(store, Limite + 1); }, "file", Failure::TooLarge, Limite + 1},
      {"2 GB", [&] { Sparso(store, qint64(2) << 30); }, "file", Failure::TooLarge, qint64(2) << 30},
      {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(store)); }, "folder", Failure::NotAFile},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0); }, "pipe", Failure::NotAFile},
      {"links that go round in a loop",
       [&] {
         ASSERT_TRUE(QFile::link(store + ".other", store));
         ASSERT_TRUE(QFile::link(store, store + ".other"));
       },
       "link", Failure::LinkLoop},
      {"the zeros a crash left", [&] { ASSERT_TRUE(TestSupport::ScriviFile(store, QByteArray(4096, '\0'))); }, "file",
       Failure::Damaged},
      {"a zero byte in a text", [&] { ASSERT_TRUE(TestSupport::ScriviFile(store, QByteArray("[System]\nUnit1=2\0\n", 19))); },
       "file", Failure::Damaged},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    detti.clear();
    c.pianta();
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_EQ(Platform::GetPathSetting("Zarvel", "System", "LastDirectory", "/default/"), "/default/");
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(1));
    Platform::TellSettingsSetAside(); // nothing more: an installed handler hears it at once
    const QString accanto = store + ".unreadable";
    ASSERT_EQ(detti.size(), 1u);
    EXPECT_EQ(detti[0].store, Platform::PathFromQString(store));
    EXPECT_EQ(detti[0].setAsideAs, Platform::PathFromQString(accanto));
    EXPECT_EQ(detti[0].why.failure, c.perche);
    if (c.dimensione) {
      EXPECT_EQ(detti[0].why.size, c.dimensione);
    }
    EXPECT_EQ(Genere(accanto), c.genere) << "what was there, set aside whole";
    EXPECT_EQ(Genere(store), "nothing");
    Platform::SavePathSetting("Zarvel", "System", "LastDirectory", "/mine/");
    EXPECT_EQ(Genere(store), "file");
    EXPECT_EQ(Platform::GetPathSetting("Zarvel", "System", "LastDirectory"), "/mine/");
    QFile::remove(store);
    QFile::remove(store + ".other");
    if (c.genere == "folder") QDir(accanto).removeRecursively();
    else QFile::remove(accanto);
  }
  // At the bound: read, and nothing set aside.
  detti.clear();
  Testo(store, Limite);
  EXPECT_EQ(Platform::GetPathSetting("Zarvel", "System", "LastDirectory", "/default/"), "/planted/");
  Platform::TellSettingsSetAside();
  EXPECT_TRUE(detti.empty());
}

// A store that cannot be set aside (every name beside it taken) is held: the handler hears
// it with no new name and why; the session goes on with its own values and never writes
// over it. The fresh start every test makes forgets the held store: the store a later
// test plants there is read and written.
TEST_F(CartellaImpostazioni, AStoreThatCannotBeSetAsideIsHeldUntilAFreshStart) {
  const QString store = File("Zarvel.ini");
  ASSERT_TRUE(QDir().mkpath(config_.filePath("KORVA-DELTI")));
  const QByteArray danneggiato(64, '\0');
  ASSERT_TRUE(TestSupport::ScriviFile(store, danneggiato));
  for (int n = 0; n < 100; ++n)
    ASSERT_TRUE(TestSupport::ScriviFile(store + ".unreadable" + (n ? "-" + QString::number(n) : QString()), "taken"));
  std::vector<Platform::SettingsSetAside> detti;
  int falliti = 0;
  Platform::SetSettingsSetAsideHandler([&](const Platform::SettingsSetAside& a) { detti.push_back(a); });
  Platform::SetSettingsFailureHandler([&](const std::string&, Platform::WriteFailure) { ++falliti; });

  EXPECT_EQ(Platform::GetSetting("Zarvel", "System", "Unit1", "none"), "none");
  ASSERT_EQ(detti.size(), 1u);
  EXPECT_EQ(detti[0].setAsideAs, "") << "held, not set aside";
  EXPECT_EQ(detti[0].why.failure, Platform::BinaryReader::Failure::Damaged);
  Platform::SaveSetting("Zarvel", "System", "Unit1", "2");
  EXPECT_EQ(Platform::GetSetting("Zarvel", "System", "Unit1"), "2") << "the session keeps its value";
  EXPECT_EQ(TestSupport::Contenuto(store), danneggiato) << "never written over";
  EXPECT_EQ(falliti, 0) << "nothing more said";
  EXPECT_EQ(detti.size(), 1u);

  // A later test's store, after the fresh start.
  TestSupport::StatoDiPartenza();
  QSettings::SettingsMap m;
  m.insert("System/Unit1", "3");
  ASSERT_TRUE(TestSupport::ScriviFile(store, Platform::IniText(m)));
  EXPECT_EQ(Platform::GetSetting("Zarvel", "System", "Unit1", "none"), "3") << "read afresh";
  Platform::SaveSetting("Zarvel", "System", "Unit10", "1");
  EXPECT_EQ(Platform::ParseIni(TestSupport::Contenuto(store)).value("System/Unit10").toString().toStdString(), "1")
      << "written";
  EXPECT_EQ(detti.size(), 1u);
}

// A write that would make the store larger than the largest the program reads is refused
// and said, with that cause: the file keeps what it held. One that makes it the largest
// is written.
TEST_F(CartellaImpostazioni, AWritePastTheLargestStoreIsRefusedWithItsCause) {
  const QString store = File("Zarvel.ini");
  std::vector<Platform::WriteFailure> falliti;
  Platform::SetSettingsFailureHandler([&](const std::string&, Platform::WriteFailure w) { falliti.push_back(w); });
  Platform::SaveSetting("Zarvel", "System", "Unit1", "2");
  // The note that makes the store's text exactly the largest, as the program writes it.
  QSettings::SettingsMap m = Platform::ParseIni(TestSupport::Contenuto(store));
  m.insert("TextMemo/Text", QString());
  const qint64 resto = Limite - Platform::IniText(m).size();
  m.insert("TextMemo/Text", QString(resto, u'n'));
  ASSERT_EQ(Platform::IniText(m).size(), Limite);

  Platform::SaveSetting("Zarvel", "TextMemo", "Text", std::string(size_t(resto), 'n'));
  EXPECT_EQ(QFileInfo(store).size(), Limite) << "the largest store is written";
  EXPECT_TRUE(falliti.empty());
  Platform::SaveSetting("Zarvel", "TextMemo", "Text", std::string(size_t(resto) + 1, 'n'));
  ASSERT_EQ(falliti.size(), 1u);
  EXPECT_EQ(falliti[0], Platform::WriteFailure::TooLarge);
  EXPECT_EQ(QFileInfo(store).size(), Limite) << "the file keeps what it held";
}

// A store that leads to a character device (a link to /dev/null, a usual way to throw
// settings away): it holds nothing, takes every write, and stays what it is; nothing is
// said, nothing set aside.
TEST_F(CartellaImpostazioni, AStoreLinkedToADeviceThrowsTheSettingsAway) {
  const QString store = File("Zarvel.ini");
  ASSERT_TRUE(QDir().mkpath(config_.filePath("KORVA-DELTI")));
  const QString dispositivo = TestSupport::DispositivoNullo(config_.filePath("null"));
  if (dispositivo == config_.filePath("null")) ASSERT_TRUE(QFile::link(dispositivo, store));
  else ASSERT_TRUE(QFile::rename(config_.filePath("null"), store)); // the link to /dev/null itself
  int detti = 0, falliti = 0;
  Platform::SetSettingsSetAsideHandler([&](const Platform::SettingsSetAside&) { ++detti; });
  Platform::SetSettingsFailureHandler([&](const std::string&, Platform::WriteFailure) { ++falliti; });
  Platform::SavePathSetting("Zarvel", "System", "LastDirectory", "/mine/");
  Platform::SaveSetting("Zarvel.ini", "Recent Files", "RecentFile1", "/a.zrv");
  EXPECT_EQ(Platform::GetSetting("Zarvel", "TextMemo", "Text", "none"), "none");
  Platform::TellSettingsSetAside();
  EXPECT_EQ(detti, 0);
  EXPECT_EQ(falliti, 0);
  EXPECT_EQ(Genere(store), "link");
  EXPECT_EQ(Genere(dispositivo), "device");
  EXPECT_EQ(QDir(config_.filePath("KORVA-DELTI")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{"Zarvel.ini"});
}

// The store is read once, not for every key: a hundred readings open its file once. A
// change another copy of the program makes is read at the next reading.
TEST_F(CartellaImpostazioni, TheStoreIsReadOnceAndAgainOnlyWhenItChanged) {
  Platform::SaveSetting("Zarvel", "System", "Unit1", "2");
  const QString store = File("Zarvel.ini");
  const int avviso = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(avviso, 0);
  ASSERT_GE(::inotify_add_watch(avviso, QFile::encodeName(store).constData(), IN_OPEN), 0);
  auto aperture = [&] {
    int n = 0;
    alignas(inotify_event) char b[4096];
    for (ssize_t letti; (letti = ::read(avviso, b, sizeof b)) > 0;)
      for (char* p = b; p < b + letti; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) ++n;
    return n;
  };
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Platform::GetSetting("Zarvel", "System", "Unit1"), "2");
  EXPECT_LE(aperture(), 1);
  // Another copy writes its own value.
  QSettings::SettingsMap m = Platform::ParseIni(TestSupport::Contenuto(store));
  m.insert("System/Unit1", "3");
  ASSERT_TRUE(TestSupport::ScriviFile(store + ".new", Platform::IniText(m)));
  ASSERT_TRUE(QFile::rename(store + ".new", store) || (QFile::remove(store) && QFile::rename(store + ".new", store)));
  EXPECT_EQ(Platform::GetSetting("Zarvel", "System", "Unit1"), "3");
  ::close(avviso);
}
