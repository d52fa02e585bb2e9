// Paths as the file system's bytes: the two conversions, the Latin-1 rendering a record
// keeps, a path carried whole inside a shown text, and paths kept in the settings.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

#include "platform/Path.h"
#include "platform/Settings.h"
#include "platform/Text.h"

using namespace Platform;

namespace {
struct Nome {
  QString testo;
  bool latin1; // every character within Latin-1
};
const Nome Nomi[] = {
    {QStringLiteral("caf\u00e9"), true},
    {QStringLiteral("motore_\u00e8.zrv"), true},
    {QStringLiteral("with space"), true},
    {QStringLiteral("\u0141\u00f3d\u017a"), false},
    {QStringLiteral("\u041c\u043e\u0442\u043e\u0440\u044b"), false},
    {QStringLiteral("\u65e5\u672c"), false},
    {QStringLiteral("\u0141ukasz.zrv"), false},
};
} // namespace

TEST(Path, HeldAsTheFileSystemsBytesAndShownWhole) {
  for (const Nome& n : Nomi) {
    SCOPED_TRACE(n.testo.toStdString());
    const QString percorso = "/tmp/" + n.testo + "/a " + n.testo;
    const std::string byte = PathFromQString(percorso);
    EXPECT_EQ(QByteArray::fromStdString(byte), QFile::encodeName(percorso));
    EXPECT_EQ(PathToQString(byte), percorso);
    // A file made by that path is the file Qt names so.
    QTemporaryDir dir;
    const QString file = dir.filePath(n.testo);
    ASSERT_TRUE(QFile(PathToQString(PathFromQString(file))).open(QIODevice::WriteOnly));
    EXPECT_TRUE(QFile::exists(file));

    // The record's rendering: Latin-1, with '?' for what Latin-1 lacks.
    EXPECT_EQ(PathToLatin1(byte), ToLatin1(percorso));
    // Inside a text: a Latin-1 name is the text it always was; any name shows whole.
    const std::string testo = "Open " + PathInText(byte) + ": done";
    if (n.latin1) {
      EXPECT_EQ(testo, "Open " + ToLatin1(percorso) + ": done");
    }
    EXPECT_EQ(ShownText(testo), "Open " + percorso + ": done");
  }
  // Two paths in one text, and a text with none.
  const std::string due =
      PathInText(PathFromQString(Nomi[3].testo)) + " / " + PathInText(PathFromQString(Nomi[5].testo));
  EXPECT_EQ(ShownText(due), Nomi[3].testo + " / " + Nomi[5].testo);
  EXPECT_EQ(ShownText("caf\xe9"), QStringLiteral("caf\u00e9"));
  EXPECT_EQ(ShownText(""), QString());
}

// Paths kept in the settings come back as the same bytes; an entry an earlier version wrote
// as a Latin-1 text (a name within Latin-1, as the dialog gave it) reads as the same name,
// and one written as '?' for a letter it could not keep names no other file.
TEST(Path, SettingsKeepPathsAndReadOlderLatin1Entries) {
  for (const Nome& n : Nomi) {
    SCOPED_TRACE(n.testo.toStdString());
    const std::string percorso = PathFromQString("/home/u/" + n.testo + ".zrv");
    SavePathSetting("Zarvel.ini", "Recent Files", "RecentFile1", percorso);
    EXPECT_EQ(GetPathSetting("Zarvel.ini", "Recent Files", "RecentFile1"), percorso);
    // As an earlier version wrote it.
    SaveSetting("Zarvel.ini", "Recent Files", "RecentFile1", ToLatin1("/home/u/" + n.testo + ".zrv"));
    const std::string letto = GetPathSetting("Zarvel.ini", "Recent Files", "RecentFile1");
    if (n.latin1) {
      EXPECT_EQ(letto, percorso);
    } else {
      EXPECT_EQ(PathToQString(letto), QString::fromLatin1(ToLatin1("/home/u/" + n.testo + ".zrv")));
    }
  }
  EXPECT_EQ(GetPathSetting("Zarvel.ini", "Recent Files", "RecentFile9", "Not Used"), "Not Used");
  DeleteSetting("Zarvel.ini", "Recent Files");
}

// Texts carrying names laid out by the characters they show: every piece a cut, a pad or a
// wrap makes shows exactly those characters (no mark left open, no byte of a character
// split), and a name counts as its characters (a wide one as two cells), never its bytes.
TEST(Path, ShownCharsLayOutANameByTheCharactersItShows) {
  const auto nome = [](const QString& q) { return PathInText(PathFromQString(q)); };
  const QString cirillico = QStringLiteral("\u0418\u0441\u043f\u044b\u0442\u0430\u043d\u0438\u0435 "
                                           "\u0434\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044f");
  const QString giapponese = QStringLiteral("\u8a66\u9a13 \u30a8\u30f3\u30b8\u30f3");
  struct Caso {
    std::string testo;
    QString mostrato;
    int larghezza;
  } casi[] = {{"Potenza [CV]", QStringLiteral("Potenza [CV]"), 12},
              {"caf\xe9", QStringLiteral("caf\u00e9"), 4},
              {nome(cirillico), cirillico, 19},
              {"File: " + nome(cirillico) + ".zrv", "File: " + cirillico + ".zrv", 29},
              {nome(giapponese), giapponese, 13},
              {nome(QStringLiteral("\u0141ukasz")) + " / " + nome(giapponese),
               QStringLiteral("\u0141ukasz / ") + giapponese, 22}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.mostrato.toStdString());
    const ShownChars c(k.testo);
    EXPECT_EQ(c.Shown(), k.mostrato);
    EXPECT_EQ(c.Width(), k.larghezza);
    EXPECT_EQ(c.Count(), static_cast<size_t>(k.mostrato.toUcs4().size()));
    // Cut and padded: a field of exactly the cells asked, showing the text's own start.
    for (int n : {1, 3, 7, 12, 40}) {
      const std::string f = c.Fit(n, ShownChars::Align::Right);
      EXPECT_EQ(ShownChars(f).Width(), n) << n;
      EXPECT_TRUE(n > k.larghezza ? ShownText(f) == QString(n - k.larghezza, QLatin1Char(' ')) + k.mostrato
                                  : k.mostrato.startsWith(ShownText(f).trimmed()))
          << n << " " << ShownText(f).toStdString();
      EXPECT_EQ(ShownText(c.Fit(n, ShownChars::Align::Left)).startsWith(ShownText(c.Left(n))), true);
      EXPECT_TRUE(k.mostrato.endsWith(ShownText(c.Right(n))));
      EXPECT_LE(ShownChars(c.Right(n)).Width(), n);
      // Wrapped: lines of at most n cells that give back the text's words in order.
      const std::vector<std::string> righe = c.Wrap(n);
      QString insieme;
      for (const std::string& r : righe) {
        EXPECT_LE(ShownChars(r).Width(), std::max(n, 2)) << ShownText(r).toStdString();
        EXPECT_FALSE(ShownText(r).contains(QChar(0xFFFD)));
        insieme += ShownText(r);
      }
      QString senza = k.mostrato;
      EXPECT_EQ(insieme.remove(' '), senza.remove(' ')) << n;
    }
  }
  // The two Cyrillic words wrap at their blank, each whole; case changes in the characters
  // shown, a name's too.
  const std::vector<std::string> due = ShownChars(nome(cirillico)).Wrap(10);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(ShownText(due[0]) + " " + ShownText(due[1]), cirillico);
  EXPECT_EQ(ShownText(Platform::UCase("a " + nome(cirillico))), "A " + cirillico.toUpper());
  EXPECT_EQ(ShownText(Platform::LCase("A " + nome(cirillico))), "a " + cirillico.toLower());
  EXPECT_EQ(Platform::UCase("caf\xe9 \xff\xdf"), "CAF\xc9 \xff\xdf");
  EXPECT_EQ(ShownText(ShownChars(nome(cirillico) + ".zrv").Abbreviated(12)),
            cirillico.left(4) + QStringLiteral("....zrv"));
  // A name whose bytes are not UTF-8 keeps them: each shows as one replacement character.
  const std::string cattivo = PathInText(std::string("x\xff.zrv"));
  EXPECT_EQ(ShownChars(cattivo).Count(), 6u);
  EXPECT_EQ(ShownChars(cattivo).Fit(8, ShownChars::Align::Right), "  " + cattivo);
}

// Names written with their accents as marks of their own (as files from some systems come:
// "ó" as "o" and U+0301), a Japanese name with its voicing mark apart and a Korean syllable
// in its letters: each letter and its marks take the letter's cells and stay together
// through every cut, pad and wrap, and change case together.
TEST(Path, ShownCharsKeepALetterWithItsMarks) {
  const auto nome = [](const QString& q) { return PathInText(PathFromQString(q)); };
  struct Caso {
    QString nome;
    int larghezza;
    size_t caratteri;
  } casi[] = {{QStringLiteral("Lo\u0301dz\u0301 e\u0301"), 6, 6},
              {QStringLiteral("Zo\u0308e\u0302\u0323"), 3, 3}, // two marks on one letter
              {QStringLiteral("\u30a8\u30f3\u30b7\u3099\u30f3"), 8, 4},
              {QStringLiteral("\u1100\u1161\u11a8 x"), 4, 3}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome.toStdString());
    const ShownChars c(nome(k.nome));
    EXPECT_EQ(c.Shown(), k.nome);
    EXPECT_EQ(c.Width(), k.larghezza);
    EXPECT_EQ(c.Count(), k.caratteri);
    // No piece starts with a mark: its letter went with it.
    auto intero = [&](const std::string& pezzo) {
      const QString t = ShownText(pezzo).trimmed();
      return t.isEmpty() ||
             (t[0].category() != QChar::Mark_NonSpacing && t[0].unicode() != 0x1161 && t[0].unicode() != 0x11a8);
    };
    for (int n = 1; n <= k.larghezza + 2; ++n) {
      EXPECT_EQ(ShownChars(c.Fit(n, ShownChars::Align::Right)).Width(), n) << n;
      const std::string sinistra = c.Left(n), destra = c.Right(n);
      EXPECT_TRUE(k.nome.startsWith(ShownText(sinistra))) << n;
      EXPECT_TRUE(k.nome.endsWith(ShownText(destra))) << n;
      EXPECT_TRUE(intero(destra)) << n << ": " << ShownText(destra).toStdString();
      EXPECT_LE(ShownChars(sinistra).Width(), n);
      // The rest after the left cut starts with a letter, not with a mark of the last one.
      EXPECT_TRUE(intero(c.Piece(ShownChars(sinistra).Count(), 99))) << n;
      QString insieme;
      for (const std::string& r : c.Wrap(n)) {
        EXPECT_TRUE(intero(r)) << n << ": " << ShownText(r).toStdString();
        insieme += ShownText(r);
      }
      QString senza = k.nome;
      EXPECT_EQ(insieme.remove(' '), senza.remove(' ')) << n;
    }
  }
  // The accented letters of a decomposed name change case with their marks.
  EXPECT_EQ(ShownText(Platform::UCase("x " + nome(QStringLiteral("lo\u0301dz\u0301")))),
            QStringLiteral("X LO\u0301DZ\u0301"));
  // Two Polish words as a field of 8 cells, right-aligned: "Lódź é" takes six.
  EXPECT_EQ(ShownText(ShownChars(nome(QStringLiteral("Lo\u0301dz\u0301 e\u0301"))).Fit(8, ShownChars::Align::Right)),
            QStringLiteral("  Lo\u0301dz\u0301 e\u0301"));
}

// Names alike but for their ends (variants of one test, in any script) cut short in their
// middle: each fits its cells, keeps its start and its end about one ellipsis, and the cut
// names stay apart; in lines, a name that goes on past the lines it may take ends with an
// ellipsis and its last characters.
TEST(Path, ShownCharsCutInTheirMiddleKeepBothEnds) {
  const auto nome = [](const QString& q) { return PathInText(PathFromQString(q)); };
  const QChar ellissi(0x2026);
  const QString famiglie[] = {QStringLiteral("kart125_exhaust_variant_"), QString(12, QChar(0x8a66)),
                              QStringLiteral("Lo\u0301dz\u0301_e\u0301").repeated(4)};
  for (const QString& famiglia : famiglie)
    for (int n : {3, 4, 11, 12, 20}) {
      SCOPED_TRACE(famiglia.toStdString() + " in " + std::to_string(n));
      std::set<QString> tagliati;
      for (const QChar fine : {QLatin1Char('A'), QLatin1Char('B'), QLatin1Char('C')}) {
        const QString intero = famiglia + fine;
        const std::string t = ShownChars(nome(intero)).Middle(n);
        const QString m = ShownText(t);
        EXPECT_LE(ShownChars(t).Width(), n);
        ASSERT_EQ(m.count(ellissi), 1) << m.toStdString();
        const qsizetype i = m.indexOf(ellissi);
        EXPECT_TRUE(intero.startsWith(m.left(i)) && intero.endsWith(m.mid(i + 1))) << m.toStdString();
        EXPECT_GE(ShownChars(t).Width(), n - 1) << "a wide character may leave one cell";
        tagliati.insert(m);
      }
      EXPECT_EQ(tagliati.size(), 3u) << "the cut names tell the variants apart";
    }
  // A name that fits is itself; none in no cells.
  EXPECT_EQ(ShownChars(nome(QStringLiteral("kart_A"))).Middle(6), nome(QStringLiteral("kart_A")));
  EXPECT_EQ(ShownChars("kart_A").Middle(0), "");

  // A name of 255 characters in lines of 9 cells: five lines, the last its end.
  QString lungo;
  while (lungo.size() < 249) lungo += QStringLiteral("long pipe ");
  lungo = lungo.left(247) + QStringLiteral(" _LAST6_");
  ASSERT_EQ(lungo.size(), 255);
  const ShownChars c(nome(lungo));
  std::vector<std::string> righe = c.Wrap(9, 5);
  ASSERT_EQ(righe.size(), 5u);
  const std::vector<std::string> tutte = c.Wrap(9);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(righe[i], tutte[i]);
  for (const std::string& r : righe) EXPECT_LE(ShownChars(r).Width(), 9) << ShownText(r).toStdString();
  EXPECT_EQ(ShownText(righe.back()), QString(ellissi) + QStringLiteral("_LAST6_")) << "the blank after the cut goes";
  // Lines enough: the wrap as it is; one line: the middle cut.
  EXPECT_EQ(c.Wrap(9, tutte.size()), tutte);
  righe = c.Wrap(9, 1);
  ASSERT_EQ(righe.size(), 1u);
  EXPECT_EQ(righe[0], c.Middle(9));
}

// Characters measured as a printer's font draws them (a Japanese character the monospaced
// face lacks, drawn 1.4 cells wide by another font): the cells a text takes, its cuts and
// its wrapped lines follow the measure, a part of a cell counting whole.
TEST(Path, ShownCharsMeasuredAsAFontDrawsThem) {
  const std::string nome = PathInText(PathFromQString(QStringLiteral("\u8a66\u9a13 \u30a8\u30f3\u30b8\u30f3")));
  const ShownChars::Cells stampa = [](const std::string& c) { return ShownChars(c).Width() == 2 ? 1.4 : 1.0; };
  const ShownChars c(nome, stampa);
  EXPECT_EQ(ShownChars(nome).Width(), 13);
  EXPECT_EQ(c.Width(), 10);      // 6 x 1.4 + 1 = 9.4
  EXPECT_EQ(c.LongestWord(), 6); // 5.6
  EXPECT_EQ(ShownText(c.Left(3)), QStringLiteral("\u8a66\u9a13"));
  EXPECT_EQ(ShownText(c.Right(6)), QStringLiteral("\u30a8\u30f3\u30b8\u30f3"));
  const std::vector<std::string> righe = c.Wrap(6);
  ASSERT_EQ(righe.size(), 2u);
  EXPECT_EQ(ShownText(righe[1]), QStringLiteral("\u30a8\u30f3\u30b8\u30f3"));
  EXPECT_EQ(c.Wrap(10).size(), 1u);
}

// A name cut in its middle to the cells it has: both ends show around one ellipsis, the
// start taking the odd cell, so that names alike at their start (or their end) stay apart;
// a wide character, a letter with its marks and a name carried whole are never split; a
// text that fits stays whole, and a room narrower than the ellipsis shows nothing.
TEST(Path, ShownCharsCutInTheMiddle) {
  const auto nome = [](const QString& q) { return PathInText(PathFromQString(q)); };
  const QString e = QStringLiteral("\u2026");
  struct Caso {
    std::string testo;
    int celle;
    QString atteso;
  } casi[] = {
      {"kart125_exhaust_variant_A", 25, QStringLiteral("kart125_exhaust_variant_A")},
      {"kart125_exhaust_variant_A", 40, QStringLiteral("kart125_exhaust_variant_A")},
      {"kart125_exhaust_variant_A", 24, QStringLiteral("kart125_exha") + e + QStringLiteral("t_variant_A")},
      {"kart125_exhaust_variant_A", 12, QStringLiteral("kart12") + e + QStringLiteral("ant_A")},
      {"kart125_exhaust_variant_D", 11, QStringLiteral("kart1") + e + QStringLiteral("ant_D")},
      {"abcdef", 2, QStringLiteral("a") + e},
      {"abcdef", 1, e},
      {"abcdef", 0, QString()},
      {"", 3, QString()},
      // Two-cell characters: where the end whose turn it is cannot take one more, the other
      // end may.
      {nome(QStringLiteral("\u8a66\u9a13\u8a66\u9a13x")), 6, QStringLiteral("\u8a66") + e + QStringLiteral("\u9a13x")},
      {nome(QStringLiteral("\u8a66\u9a13\u8a66\u9a13")), 4, QStringLiteral("\u8a66") + e},
      // A letter with its accent written apart is one character on either side of the cut.
      {nome(QStringLiteral("Lo\u0301dz\u0301_Lo\u0301dz\u0301")), 5,
       QStringLiteral("Lo\u0301") + e + QStringLiteral("dz\u0301")},
      // A Latin-1 text and a name it carries (a test's file) cut as one text.
      {"Test " + nome(QStringLiteral("\u0141\u00f3d\u017a.zrv")), 7, QStringLiteral("Tes") + e + QStringLiteral("zrv")},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(ShownText(k.testo).toStdString() + " in " + std::to_string(k.celle));
    const std::string cut = ShownChars(k.testo).Middle(k.celle);
    EXPECT_EQ(ShownText(cut), k.atteso);
    EXPECT_LE(ShownChars(cut).Width(), std::max(0, k.celle));
  }
  // Measured by a font (the cells are its pixels): the ellipsis takes what the font gives it,
  // and the cut uses the room to a character.
  const ShownChars c("iiiiWWWWiiii", [](const std::string& t) { return t == "i" ? 3.0 : t == "W" ? 11.0 : 8.0; });
  EXPECT_EQ(c.Width(), 68);
  EXPECT_EQ(ShownText(c.Middle(67)), QStringLiteral("iiiiWW") + e + QStringLiteral("Wiiii"));
  EXPECT_EQ(ShownText(c.Middle(40)), QStringLiteral("iiii") + e + QStringLiteral("iiii"));
  EXPECT_EQ(ShownText(c.Middle(8)), e);
  EXPECT_EQ(c.Middle(7), "");
}
