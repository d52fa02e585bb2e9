#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    LoadSaveFile::CartellaProgramma = dir_.path().toStdString() + "/";
    Grafici::Opzioni = OpzioniGrafici{};
    Generale::OpzioniRiserva = OpzioniRiserva{};
  }
  QByteArray File() const {
    QFile f(QString::fromStdString(LUCI::PercorsoOpzioni()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

TEST_F(OptionsFile, FirstRunWritesTheDefaults) {
  EXPECT_EQ(LUCI::PercorsoOpzioni(), dir_.path().toStdString() + "/Zarvel.ini");
  LUCI::LeggiOpzioni();
  ASSERT_EQ(Grafici::Opzioni.ColoriScale.AsseX, 0) << "a missing file means first run";
  ASSERT_TRUE(LUCI::OpzioniPredefinite());
  QByteArray b = File();
  ASSERT_EQ(b.size(), 702);

  struct W {
    qsizetype off;
    int16_t v;
  };
  for (W w : {W{0, -1},      W{2, 0},       W{12, -1},  W{18, -1},  W{26, 0},   W{36, 0},  W{38, 0}, // flags
              W{46 + 96, 1}, W{46 + 98, 1},                         // AsseX, UltimoGrafico
              W{466, 0},     W{468, 0},     W{470, -1}, W{488, -1}, // Visibile 0, 1, 2, 11
              W{490, 0},     W{492, -1},    W{494, 2},  W{496, 2},  W{552, -1}, W{554, 0}, W{558, 10}, W{566, 0}})
    EXPECT_EQ(I16A(b, w.off), w.v) << "offset " << w.off;
  const int32_t colori[] = {0x000000, 0xC0C0C0, 0xFFFFFF, 0x00FF00, 0xFF8080, 0x0000FF, 0x00FF00, 0xFFFF00, 0x0080FF,
                            0xFF0000, 0xFF00FF, 0x0000FF, 0x00FF00, 0xFFFF00, 0x0080FF, 0xFF0000, 0xFF00FF};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(I32A(b, 46 + 4 * i), colori[i]) << "colour " << i;
  EXPECT_EQ(b.mid(498, 50), QByteArray("Times New Roman").leftJustified(50, ' '));
  EXPECT_EQ(b.mid(568, 80), QByteArray(80, ' ')) << "logo path and header text";
  EXPECT_EQ(b.mid(680, 22), QByteArray(22, '\0'));
  EXPECT_EQ(b.mid(274, 192), QByteArray(192, '\0')) << "area edges";
}

TEST_F(OptionsFile, WriteReadRoundTripIsByteIdentical) {
  LUCI::OpzioniPredefinite();
  OpzioniGrafici& o = Grafici::Opzioni;
  o.Flag.Riservati2[5] = 77;
  o.Flag.ProveNascoste[0] = -1;
  o.Flag.Riservati3[2] = -3;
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
  EXPECT_EQ(F32A(primo, 274), 1.5f) << "page layout at 274";
  EXPECT_EQ(F32A(primo, 676), 3.25f) << "last member of the options record";

  Grafici::Opzioni = OpzioniGrafici{};
  Generale::OpzioniRiserva = OpzioniRiserva{};
  LUCI::LeggiOpzioni();
  EXPECT_EQ(Grafici::Opzioni.Stampa.TestoIntestazione, "KORVA" + std::string(25, ' '));
  EXPECT_EQ(Grafici::Opzioni.Flag.ProveNascoste[0], -1);
  ASSERT_TRUE(LUCI::SalvaOpzioni());
  EXPECT_EQ(File(), primo);
}

TEST_F(OptionsFile, ShortFileLeavesTheRestAsItWas) {
  LUCI::OpzioniPredefinite();
  QByteArray corto = File().left(46 + 98); // flags and colours up to AsseX
  PonI16(corto, 0, 0);                     // grid off
  QFile f(QString::fromStdString(LUCI::PercorsoOpzioni()));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(corto);
  f.close();
  Grafici::Opzioni.ColoriScale.UltimoGrafico = 4;
  Grafici::Opzioni.ColoriScale.AsseX = 0;
  LUCI::LeggiOpzioni();
  EXPECT_EQ(Grafici::Opzioni.Flag.Griglia, 0);
  EXPECT_EQ(Grafici::Opzioni.ColoriScale.AsseX, 1);
  EXPECT_EQ(Grafici::Opzioni.ColoriScale.UltimoGrafico, 4);
  EXPECT_EQ(Grafici::Opzioni.Stampa.SpessoreCurve, 2);
}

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
  const Caso casi[] = {
      {"kart", -1, "kart.zrv"},     {"kart.", -1, "kart.zrv"},   {"KART.ZRV", -1, "KART.ZRV"},
      {"kart.zrv", -1, "kart.zrv"}, {"kart.txt", 0, "kart.txt"}, {"kart.v2", -1, "kart.v2.zrv"},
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
  const std::string c = dir.path().toStdString();
  EXPECT_EQ(LUCI::EsisteFile(c, "kart", ".zrv"), -1);
  EXPECT_EQ(LUCI::EsisteFile(c + "/", "kart", ".zrv"), -1);
  EXPECT_EQ(LUCI::EsisteFile(c, "kart.zrv", ""), -1);
  EXPECT_EQ(LUCI::EsisteFile(c, "other", ".zrv"), 0);
  EXPECT_EQ(LUCI::EsisteFile(c, "", ""), 0) << "a folder is not a file";
}

} // namespace
