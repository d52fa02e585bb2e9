/*
 * Checks the options file and the path helpers. The fixture points the program folder at a fresh
 * temporary directory and clears the in-memory options, so every test starts from a missing file;
 * File reads back the raw bytes. The tests cover the 702-byte first-run record at fixed offsets, a
 * byte-identical write-read-write round trip, a short file that loads only what it holds, one
 * out-of-range field at a time falling back to its first-run value, whole files of garbage, and
 * the folder/name split, quote stripping, extension check and file test.
 */
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "platform/Path.h"
#include "ProjectTestSupport.h"
#include "TestSupport.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/PathHelpers.h"

namespace {

class OptionsFile : public ::testing::Test {
protected:
  void SetUp() override {
    AzzeraStatoGlobale();
    ASSERT_TRUE(dir_.isValid());
    // The folder is stored with a trailing slash; FirstRunWritesTheDefaults expects the options
    // path to be that folder followed directly by the file name.
    LoadSaveFile::CartellaProgramma = Platform::PathFromQString(dir_.path()) + "/";
    Grafici::Opzioni = OpzioniGrafici{};
    Generale::OpzioniRiserva = OpzioniRiserva{};
  }
  // A file that cannot be opened gives an empty array, so size and byte checks fail instead of
  // reading past the end.
  QByteArray File() const {
    QFile f(Platform::PathToQString(LUCI::PercorsoOpzioni()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

TEST_F(OptionsFile, FirstRunWritesTheDefaults) {
  EXPECT_EQ(LUCI::PercorsoOpzioni(), Platform::PathFromQString(dir_.path()) + "/Zarvel.ini");
  LUCI::LeggiOpzioni();
  // Reading with no file on disk leaves AsseX at the cleared 0, not the default 1.
  ASSERT_EQ(Grafici::Opzioni.ColoriScale.AsseX, 0) << "a missing file means first run";
  ASSERT_TRUE(LUCI::OpzioniPredefinite());
  QByteArray b = File();
  ASSERT_EQ(b.size(), 702);

  struct W {
    qsizetype off;
    int16_t v;
  };
  // Flags start at offset 0, the 17 colours at 46 as int32 (colour i at 46 + 4i), AsseX and
  // UltimoGrafico right after them at 142 and 144, and one Visibile int16 per print area from 466,
  // so index 11 sits at 466 + 22 = 488.
  for (W w : {W{0, -1},      W{2, 0},       W{12, -1},  W{18, -1},  W{26, 0},   W{36, 0},  W{38, 0}, // flags
              W{46 + 96, 1}, W{46 + 98, 1},                         // AsseX, UltimoGrafico
              W{466, 0},     W{468, 0},     W{470, -1}, W{488, -1}, // Visibile 0, 1, 2, 11
              W{490, 0},     W{492, -1},    W{494, 2},  W{496, 2},  W{552, -1}, W{554, 0}, W{558, 10}, W{566, 0}})
    EXPECT_EQ(I16A(b, w.off), w.v) << "offset " << w.off;
  const int32_t colori[] = {0x000000, 0xC0C0C0, 0xFFFFFF, 0x00FF00, 0xFF8080, 0x0000FF, 0x00FF00, 0xFFFF00, 0x0080FF,
                            0xFF0000, 0xFF00FF, 0x0000FF, 0x00FF00, 0xFFFF00, 0x0080FF, 0xFF0000, 0xFF00FF};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(I32A(b, 46 + 4 * i), colori[i]) << "colour " << i;
  // The font name is a fixed 50-byte field padded with spaces.
  EXPECT_EQ(b.mid(498, 50), QByteArray("Times New Roman").leftJustified(50, ' '));
  EXPECT_EQ(b.mid(568, 80), QByteArray(80, ' ')) << "logo path and header text";
  EXPECT_EQ(b.mid(680, 22), QByteArray(22, '\0'));
  // The 192 bytes from 274 hold the print areas' edge floats, all zero by default.
  EXPECT_EQ(b.mid(274, 192), QByteArray(192, '\0')) << "area edges";
}

// Odd values go into the flags, scales, print layout and reserve record, then save, clear, read
// and save again; the second file must match the first byte for byte.
TEST_F(OptionsFile, WriteReadRoundTripIsByteIdentical) {
  LUCI::OpzioniPredefinite();
  OpzioniGrafici& o = Grafici::Opzioni;
  o.Flag.Riservati2[5] = 77;
  o.Flag.ProveNascoste[0] = -1;
  ImpostaGruppoScalaY(o.Flag, 6, 3); // the range of slot 6 set on an exhaust-area graph
  ImpostaScalaX(o.Flag, 1, false);
  o.ColoriScale.Riservati[1] = 2.5f;
  o.ColoriScale.UnitaPerPixelY = 0.125f;
  o.ColoriScale.YMaxPersonalizzato[6] = 99;
  o.Stampa.Sinistro[0] = 1.5f;
  o.Stampa.Inferiore[11] = 27.5f;
  o.Stampa.FileLogo = "/home/u/logo.bmp";
  o.Stampa.TestoIntestazione = "KORVA";
  o.Stampa.UnitaPerCmY = 3.25f;
  Generale::OpzioniRiserva.Riservati1[11] = 5;
  Generale::OpzioniRiserva.Riservati2[0] = 6;
  ASSERT_TRUE(LUCI::SalvaOpzioni());
  QByteArray primo = File();
  EXPECT_EQ(primo.size(), 702);
  // Offset 676 plus its 4 bytes ends at 680, which leaves the 22 trailing zero bytes of the
  // 702-byte record.
  EXPECT_EQ(F32A(primo, 274), 1.5f) << "page layout at 274";
  EXPECT_EQ(F32A(primo, 676), 3.25f) << "last member of the options record";

  Grafici::Opzioni = OpzioniGrafici{};
  Generale::OpzioniRiserva = OpzioniRiserva{};
  LUCI::LeggiOpzioni();
  // The header text comes back padded with spaces to its 30-character field width.
  EXPECT_EQ(Grafici::Opzioni.Stampa.TestoIntestazione, "KORVA" + std::string(25, ' '));
  EXPECT_EQ(Grafici::Opzioni.Flag.ProveNascoste[0], -1);
  ASSERT_TRUE(LUCI::SalvaOpzioni());
  EXPECT_EQ(File(), primo);
}

TEST_F(OptionsFile, ShortFileLeavesTheRestAsItWas) {
  LUCI::OpzioniPredefinite();
  // 144 bytes end just after AsseX (offset 142), so UltimoGrafico at 144 and everything after it
  // are missing.
  QByteArray corto = File().left(46 + 98); // flags and colours up to AsseX
  PonI16(corto, 0, 0);                     // grid off
  QFile f(Platform::PathToQString(LUCI::PercorsoOpzioni()));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(corto);
  f.close();
  Grafici::Opzioni.ColoriScale.UltimoGrafico = 4;
  Grafici::Opzioni.ColoriScale.AsseX = 0;
  LUCI::LeggiOpzioni();
  // Fields inside the short file are read from it (grid off, AsseX 1); fields past its end keep
  // their in-memory values, the 4 set just before the read and SpessoreCurve 2 from the defaults.
  EXPECT_EQ(Grafici::Opzioni.Flag.Griglia, 0);
  EXPECT_EQ(Grafici::Opzioni.ColoriScale.AsseX, 1);
  EXPECT_EQ(Grafici::Opzioni.ColoriScale.UltimoGrafico, 4);
  EXPECT_EQ(Grafici::Opzioni.Stampa.SpessoreCurve, 2);
}

namespace {
// Writes the 4 raw bytes of v at off in host byte order, to damage a colour field.
void Ponm32(QByteArray& b, qsizetype off, int32_t v) { std::memcpy(b.data() + off, &v, 4); }

// Every field the program reads holds a value it could have stored itself.
void AttendiValoriValidi(const OpzioniGrafici& o, const std::string& cosa) {
  // A boolean flag is valid only as 0 or -1.
  auto booleano = [](int16_t v) { return v == 0 || v == -1; };
  const FlagGrafici& f = o.Flag;
  for (int16_t v : {f.Griglia, f.NoteVisibili, f.RipresaTraccia, f.ScalaPersonalizzata, f.Marcatori})
    EXPECT_TRUE(booleano(v)) << cosa << ": flag " << v;
  bool visibile = false;
  for (size_t t = 1; t <= 6; ++t) {
    EXPECT_TRUE(booleano(f.ProveNascoste[t])) << cosa;
    visibile = visibile || f.ProveNascoste[t] == 0;
  }
  // At least one of tests 1 to 6 must be left visible.
  EXPECT_TRUE(visibile) << cosa << ": some test can be seen";
  const ColoriScale& c = o.ColoriScale;
  std::vector<int32_t> colori = {c.ColoreSfondo, c.ColoreGriglia,     c.ColoreAssi,          c.ColoreEtichette,
                                 c.ColoreTitoli, o.Stampa.FontColore, o.Stampa.ColoreGriglia};
  for (size_t t = 1; t <= 6; ++t) colori.insert(colori.end(), {c.ColoriProve[t], c.ColoriCurve[t]});
  // Colours must fit in 24 bits; a negative value fails here.
  for (int32_t v : colori) EXPECT_TRUE(v >= 0 && v <= 0xFFFFFF) << cosa << ": colour " << v;
  EXPECT_TRUE(c.AsseX >= 1 && c.AsseX <= 3) << cosa;
  // Valid graph kinds form two bands, 1 to 8 and 17 to 23.
  EXPECT_TRUE((c.UltimoGrafico >= 1 && c.UltimoGrafico <= 8) || (c.UltimoGrafico >= 17 && c.UltimoGrafico <= 23))
      << cosa;
  for (float v : {c.XMin, c.XMax, c.YMin, c.YMax, c.MargineAlto, c.Larghezza, c.UnitaPerPixelY})
    EXPECT_TRUE(std::isfinite(v)) << cosa;
  for (size_t q = 1; q <= 6; ++q) {
    EXPECT_TRUE(std::isfinite(c.XMinPersonalizzato[q]) && std::isfinite(c.XMaxPersonalizzato[q])) << cosa;
    EXPECT_LE(c.YMinPersonalizzato[q], c.YMaxPersonalizzato[q]) << cosa;
    // A range is set for a graph group, or for none, and only when it runs upward.
    const int16_t g = GruppoScalaY(f, static_cast<int>(q));
    EXPECT_TRUE(g >= 0 && g <= 4) << cosa << ": group " << g;
    if (g != 0) {
      EXPECT_LT(c.YMinPersonalizzato[q], c.YMaxPersonalizzato[q]) << cosa;
    }
    // Only X scales 1 to 3 are checked for a set range.
    if (q <= 3 && ScalaXImpostata(f, static_cast<int>(q))) {
      EXPECT_LT(c.XMinPersonalizzato[q], c.XMaxPersonalizzato[q]) << cosa;
    }
  }
  const PaginaStampa& p = o.Stampa;
  for (size_t a = 0; a < NumeroAreeStampa; ++a) {
    for (float v : {p.Sinistro[a], p.Destro[a], p.Superiore[a], p.Inferiore[a]})
      EXPECT_TRUE(v >= 0 && v <= 29.7f) << cosa << ": area " << a << " edge " << v;
    EXPECT_TRUE(booleano(p.Visibile[a])) << cosa;
  }
  for (int16_t v :
       {p.GrigliaFitta, p.Verticale, p.FontGrassetto, p.FontCorsivo, p.FontBarrato, p.FontSottolineato, p.LogoPresente})
    EXPECT_TRUE(booleano(v)) << cosa;
  EXPECT_TRUE(p.SpessoreCurve >= 0 && p.SpessoreCurve <= 10) << cosa;
  EXPECT_TRUE(p.SpessoreGriglia >= 0 && p.SpessoreGriglia <= 10) << cosa;
  EXPECT_TRUE(p.FontDimensione >= 1 && p.FontDimensione <= 842) << cosa;
  // Characters are read as unsigned, so bytes of 0x80 and above pass; only control bytes below
  // 0x20 and 0x7F fail.
  for (const std::string* t : {&p.FontNome, &p.FileLogo, &p.TestoIntestazione})
    for (unsigned char ch : *t) EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << cosa << ": text " << int(ch);
  EXPECT_TRUE(std::isfinite(p.UnitaPerCmY)) << cosa;
}
} // namespace

// One field damaged at a time: the value out of range gives way to the first-run value,
// a value in range, however unusual, stays.
TEST_F(OptionsFile, AFieldOutOfRangeTakesItsFirstRunValue) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const OpzioniGrafici primo = LUCI::OpzioniPrimoAvvio();
  struct Caso {
    const char* campo;
    std::function<void(QByteArray&, bool)> danneggia; // true: out of range, false: unusual but valid
    std::function<bool(const OpzioniGrafici&)> primoAvvio;
  };
  const OpzioniGrafici& o = Grafici::Opzioni;
  const Caso casi[] = {
      {"background colour", [](QByteArray& b, bool d) { Ponm32(b, 46, d ? 0x1000000 : 0xFFFFFF); },
       [&](const OpzioniGrafici& x) { return x.ColoriScale.ColoreSfondo == primo.ColoriScale.ColoreSfondo; }},
      {"test colour 1", [](QByteArray& b, bool d) { Ponm32(b, 46 + 20, d ? -1 : 0x123456); },
       [&](const OpzioniGrafici& x) { return x.ColoriScale.ColoriProve[1] == 0x0000FF; }},
      {"curve colour 6", [](QByteArray& b, bool d) { Ponm32(b, 46 + 64, d ? -5 : 0); },
       [&](const OpzioniGrafici& x) { return x.ColoriScale.ColoriCurve[6] == 0xFF00FF; }},
      {"grid flag", [](QByteArray& b, bool d) { PonI16(b, 0, d ? 5 : 0); },
       [&](const OpzioniGrafici& x) { return x.Flag.Griglia == -1; }},
      {"custom scale flag", [](QByteArray& b, bool d) { PonI16(b, 10, d ? 1 : -1); },
       [&](const OpzioniGrafici& x) { return x.Flag.ScalaPersonalizzata == 0; }},
      {"test 3 hidden", [](QByteArray& b, bool d) { PonI16(b, 24 + 6, d ? 0x7F : -1); },
       [&](const OpzioniGrafici& x) { return x.Flag.ProveNascoste[3] == 0; }},
      {"every test hidden",
       [](QByteArray& b, bool d) {
         // When damaged, all six tests are hidden and the whole array falls back; otherwise test 6
         // stays visible and the value is kept.
         for (int t = 1; t <= 6; ++t) PonI16(b, 24 + 2 * t, t == 6 && !d ? 0 : -1);
       },
       [&](const OpzioniGrafici& x) { return x.Flag.ProveNascoste == primo.Flag.ProveNascoste; }},
      {"X quantity", [](QByteArray& b, bool d) { PonI16(b, 46 + 96, d ? 4 : 3); },
       [&](const OpzioniGrafici& x) { return x.ColoriScale.AsseX == 1; }},
      {"last graph kind", [](QByteArray& b, bool d) { PonI16(b, 46 + 98, d ? 12 : 23); },
       [&](const OpzioniGrafici& x) { return x.ColoriScale.UltimoGrafico == 1; }},
      {"last drawing's X maximum", [nan](QByteArray& b, bool d) { PonF32(b, 46 + 76, d ? nan : 1e30f); },
       [&](const OpzioniGrafici& x) { return x.ColoriScale.XMax == 0.0f; }},
      {"custom Y scale 2 upside down",
       [](QByteArray& b, bool d) {
         // A minimum of 50 over a maximum of 10 is upside down and clears both ends to 0; −50
         // below 10 is kept.
         PonF32(b, 46 + 184, d ? 50.0f : -50.0f);
         PonF32(b, 46 + 208, 10.0f);
       },
       [&](const OpzioniGrafici& x) {
         return x.ColoriScale.YMinPersonalizzato[2] == 0 && x.ColoriScale.YMaxPersonalizzato[2] == 0;
       }},
      {"custom X scale 1 below 0",
       [](QByteArray& b, bool d) {
         // An X minimum of −1 is refused; 1 up to 360 is kept.
         PonF32(b, 46 + 132, d ? -1.0f : 1.0f);
         PonF32(b, 46 + 156, 360.0f);
       },
       [&](const OpzioniGrafici& x) {
         return x.ColoriScale.XMinPersonalizzato[1] == 0 && x.ColoriScale.XMaxPersonalizzato[1] == 0;
       }},
      {"the group custom Y range 5 was set for",
       [](QByteArray& b, bool d) {
         PonI16(b, 42, d ? 0x00F7 : 0x0003); // slot 5's nibble: 7 is no group
         // A set range of 982 leaves the group nibble as the only thing being tested.
         PonF32(b, 46 + 220, 982.0f);
       },
       [&](const OpzioniGrafici& x) { return GruppoScalaY(x.Flag, 5) == 0; }},
      {"an X range marked set without a range",
       [](QByteArray& b, bool d) {
         PonI16(b, 44, 0x0002); // X quantity 2, the engine speed
         // A maximum of 0 gives no range behind the set mark, so the mark is dropped; 14000 keeps
         // it.
         PonF32(b, 46 + 160, d ? 0.0f : 14000.0f);
       },
       [&](const OpzioniGrafici& x) { return !ScalaXImpostata(x.Flag, 2); }},
      {"graph area's right edge", [](QByteArray& b, bool d) { PonF32(b, 322 + 40, d ? 29.8f : 29.7f); },
       [&](const OpzioniGrafici& x) { return x.Stampa.Destro[AreaGrafico] == 0.0f; }},
      {"logo area's left edge", [](QByteArray& b, bool d) { PonF32(b, 274, d ? -0.5f : 0.5f); },
       [&](const OpzioniGrafici& x) { return x.Stampa.Sinistro[AreaLogo] == 0.0f; }},
      {"header shown", [](QByteArray& b, bool d) { PonI16(b, 466 + 2, d ? 2 : -1); },
       [&](const OpzioniGrafici& x) { return x.Stampa.Visibile[AreaIntestazione] == 0; }},
      {"curve width", [](QByteArray& b, bool d) { PonI16(b, 494, d ? 11 : 10); },
       [&](const OpzioniGrafici& x) { return x.Stampa.SpessoreCurve == 2; }},
      {"font size", [](QByteArray& b, bool d) { PonI16(b, 558, d ? 0 : 842); },
       [&](const OpzioniGrafici& x) { return x.Stampa.FontDimensione == 10; }},
      {"print grid colour", [](QByteArray& b, bool d) { Ponm32(b, 562, d ? 0x7FFFFFFF : 0x808080); },
       [&](const OpzioniGrafici& x) { return x.Stampa.ColoreGriglia == 0; }},
      {"font name", [](QByteArray& b, bool d) { b[500] = d ? '\x01' : '\xE9'; },
       [&](const OpzioniGrafici& x) { return x.Stampa.FontNome == primo.Stampa.FontNome; }},
      {"header text", [](QByteArray& b, bool d) { b[618] = d ? '\0' : 'K'; },
       [&](const OpzioniGrafici& x) { return x.Stampa.TestoIntestazione == std::string(30, ' '); }},
      {"print frame scale",
       [](QByteArray& b, bool d) { PonF32(b, 676, d ? -std::numeric_limits<float>::infinity() : 3.5f); },
       [&](const OpzioniGrafici& x) { return x.Stampa.UnitaPerCmY == 0.0f; }},
  };
  LUCI::OpzioniPredefinite();
  const QByteArray predefinito = File();
  for (const Caso& c : casi) {
    for (bool danno : {true, false}) {
      QByteArray b = predefinito;
      c.danneggia(b, danno);
      // Reserved words are used by nothing: whatever they hold stays.
      PonI16(b, 12, 1234);
      QFile f(Platform::PathToQString(LUCI::PercorsoOpzioni()));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(b);
      f.close();
      Grafici::Opzioni = OpzioniGrafici{};
      // This captures message boxes; it must stay empty, since a bad field is corrected without
      // asking.
      TestSupport::ScriptedMessages nessuno;
      LUCI::LeggiOpzioni();
      EXPECT_TRUE(nessuno.Shown().empty()) << c.campo;
      EXPECT_EQ(c.primoAvvio(o), danno) << c.campo << (danno ? ": out of range" : ": in range");
      // Offset 12 is Riservati2[0], which must keep 1234 through every read.
      EXPECT_EQ(o.Flag.Riservati2[0], 1234) << c.campo;
      if (!danno) {
        // A valid file comes back byte for byte.
        ASSERT_TRUE(LUCI::SalvaOpzioni());
        EXPECT_EQ(File(), b) << c.campo;
      }
    }
  }
}

// Whole files of garbage: every field the program reads holds a value in range, and the
// next exit writes those values back, not the garbage.
TEST_F(OptionsFile, GarbageGivesValuesInRangeAndIsNotWrittenBack) {
  // Besides two uniform fills, 20 random 702-byte files come from a fixed seed, so every run sees
  // the same bytes.
  std::vector<std::pair<std::string, QByteArray>> files = {{"702 bytes of 0xFF", QByteArray(702, '\xFF')},
                                                           {"702 bytes of 0x80", QByteArray(702, '\x80')}};
  QRandomGenerator caso(20261213);
  for (int i = 0; i < 20; ++i) {
    QByteArray b(702, '\0');
    for (char& ch : b) ch = static_cast<char>(caso.bounded(256));
    files.emplace_back("random bytes " + std::to_string(i), b);
  }
  for (const auto& [nome, bytes] : files) {
    QFile f(Platform::PathToQString(LUCI::PercorsoOpzioni()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    Grafici::Opzioni = OpzioniGrafici{};
    LUCI::LeggiOpzioni();
    AttendiValoriValidi(Grafici::Opzioni, nome);
    // Saving and reading again must still give valid values, showing the corrected values are
    // written rather than the garbage.
    ASSERT_TRUE(LUCI::SalvaOpzioni());
    Grafici::Opzioni = OpzioniGrafici{};
    LUCI::LeggiOpzioni();
    AttendiValoriValidi(Grafici::Opzioni, nome + ", written back");
  }
  // 0xFF everywhere: the colours and the graph choice are the first run's.
  QFile f(Platform::PathToQString(LUCI::PercorsoOpzioni()));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(QByteArray(702, '\xFF'));
  f.close();
  LUCI::LeggiOpzioni();
  const OpzioniGrafici primo = LUCI::OpzioniPrimoAvvio();
  // With every byte 0xFF, each int32 colour reads as -1 and every test is hidden, so all fall
  // back: background 0, the first-run test colours, AsseX 1 and test 1 visible.
  EXPECT_EQ(Grafici::Opzioni.ColoriScale.ColoreSfondo, 0);
  EXPECT_EQ(Grafici::Opzioni.ColoriScale.ColoriProve, primo.ColoriScale.ColoriProve);
  EXPECT_EQ(Grafici::Opzioni.ColoriScale.AsseX, 1);
  EXPECT_EQ(Grafici::Opzioni.Flag.ProveNascoste[1], 0);
}

// The path is split at its last slash; a trailing slash, a ".." ending or a bare drive leaves
// everything as folder with an empty name, a NUL-separated list splits at the slash before the
// first NUL, a bare name leaves the folder as it was, and an empty path changes neither output.
TEST(PathHelpers, DividiPercorso) {
  struct Caso {
    std::string percorso, cartella, nome;
  };
  const std::string nul(1, '\0');
  const Caso casi[] = {
      {"/home/u/kart.zrv", "/home/u", "kart.zrv"},
      {"/home/u/", "/home/u/", ""},
      {"/home/u/..", "/home/u/..", ""},
      {"C:", "C:", ""},
      {"/home/u" + nul + "a.zrv" + nul + "b.zrv", "/home/u", "a.zrv" + nul + "b.zrv"},
      {"kart.zrv", "before", "kart.zrv"},
      {"", "before", "before"},
  };
  for (const Caso& c : casi) {
    std::string cartella = "before", nome = "before";
    LUCI::DividiPercorso(c.percorso, cartella, nome);
    EXPECT_EQ(cartella, c.cartella) << c.percorso;
    EXPECT_EQ(nome, c.nome) << c.percorso;
  }
}

// Surrounding quotes are stripped from the path in place; a name with no folder returns an empty
// name, leaves the folder untouched and the path unchanged.
TEST(PathHelpers, EstraiNomeFile) {
  struct Caso {
    std::string percorso, nome, cartella, dopo;
  };
  const Caso casi[] = {
      {"\"/home/u/kart.zrv\"", "kart.zrv", "/home/u", "/home/u/kart.zrv"},
      {"/home/u/kart.zrv", "kart.zrv", "/home/u", "/home/u/kart.zrv"},
      {"kart.zrv", "", "before", "kart.zrv"},
  };
  for (const Caso& c : casi) {
    std::string percorso = c.percorso, cartella = "before";
    EXPECT_EQ(LUCI::EstraiNomeFile(percorso, cartella), c.nome) << c.percorso;
    EXPECT_EQ(cartella, c.cartella) << c.percorso;
    EXPECT_EQ(percorso, c.dopo) << c.percorso;
  }
}

TEST(PathHelpers, ControllaEstensione) {
  CaricaTestiDiProva();
  struct Caso {
    std::string nome;
    int16_t risultato;
    std::string dopo;
  };
  // The check ignores case; a missing extension, or one shorter than three characters like "v2",
  // gets ".zrv" appended without doubling a trailing dot, while a three-character one other than
  // .zrv is refused.
  const Caso casi[] = {
      {"kart", -1, "kart.zrv"},     {"kart.", -1, "kart.zrv"},   {"KART.ZRV", -1, "KART.ZRV"},
      {"kart.zrv", -1, "kart.zrv"}, {"kart.txt", 0, "kart.txt"}, {"kart.v2", -1, "kart.v2.zrv"},
      // Names as the file system's bytes (UTF-8): an extension counts its characters.
      {"двигатель", -1, "двигатель.zrv"},
      {"мотор.тип", 0, "мотор.тип"},
      {"мотор.т2", -1, "мотор.т2.zrv"},
  };
  for (const Caso& c : casi) {
    TestSupport::ScriptedMessages msg;
    std::string nome = c.nome;
    EXPECT_EQ(LUCI::ControllaEstensione(nome, ".zrv", 0), c.risultato) << c.nome;
    EXPECT_EQ(nome, c.dopo) << c.nome;
    EXPECT_TRUE(msg.Shown().empty());
  }
  TestSupport::ScriptedMessages msg;
  std::string nome = "kart.txt";
  // With -1 as the third argument the same refused name also shows one information message.
  EXPECT_EQ(LUCI::ControllaEstensione(nome, ".zrv", -1), 0);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "Required file extension: *.zrv!");
  EXPECT_EQ(msg.Shown()[0].style, Platform::vbInformation);
}

TEST(PathHelpers, EsisteFile) {
  QTemporaryDir dir;
  QFile f(dir.path() + "/kart.zrv");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const std::string c = Platform::PathFromQString(dir.path());
  // The folder works with or without a trailing slash, and the extension can be given apart or
  // already in the name; a missing file returns 0.
  EXPECT_EQ(LUCI::EsisteFile(c, "kart", ".zrv"), -1);
  EXPECT_EQ(LUCI::EsisteFile(c + "/", "kart", ".zrv"), -1);
  EXPECT_EQ(LUCI::EsisteFile(c, "kart.zrv", ""), -1);
  EXPECT_EQ(LUCI::EsisteFile(c, "other", ".zrv"), 0);
  EXPECT_EQ(LUCI::EsisteFile(c, "", ""), 0) << "a folder is not a file";
}

} // namespace
