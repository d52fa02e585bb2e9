#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Path.h"
#include "../shell/ShellTestSupport.h"
#include "ImportOlderFileWriter.h"
#include "ProjectTestSupport.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/FRMINS_ALIMENTAZIONE.h"
#include "entry/FRMINS_COMBUSTIONE.h"
#include "graphs/CURVE.h"
#include "graphs/GraficiFinestra.h"
#include "platform/BinaryIO.h"
#include "platform/Settings.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "ports/LuciTabelle.h"
#include "project/AbilitaMenu.h"
#include "project/AzzeraProve.h"
#include "project/CalcoliVariabili.h"
#include "project/CommonDialogForm.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ImportaVersionePrecedente.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/RecentFiles.h"
#include "project/VersionePrecedente.h"
#include "shell/FRMMENU.h"
#include "simulation/PrestSimulazione.h"
#include "timing/FRMDISTR.h"

namespace {

FileVecchio Base() { return MotorePiccolo(); }

QByteArray Record(const DatiProva& p) {
  Platform::BinaryWriter w;
  LoadSaveFile::ScriviDatiProva(w, p);
  return w.Data();
}

// Reads, applies and converts an older file into slot t, without the recomputation.
void Converti(const FileVecchio& f, int16_t t) {
  LUCI::FileVersionePrecedente letto;
  std::string errore;
  ASSERT_TRUE(LUCI::LeggiVersionePrecedente(f.Testo(), letto, errore)) << errore;
  LUCI::ApplicaVersionePrecedente(letto);
  LUCI::NumeroPuntiContorno = 0;
  Calcoli::ConvertiLuciVersionePrecedente(t);
}

class ImportOlder : public ::testing::Test {
protected:
  void SetUp() override {
    AzzeraStatoGlobale();
    ASSERT_TRUE(dir_.isValid());
    cartella_ = Platform::PathFromQString(dir_.path());
  }
  std::string Scrivi(const std::string& nome, const std::string& testo) {
    QFile f(Platform::PathToQString(cartella_ + "/" + nome));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo.data(), static_cast<qint64>(testo.size()));
    return cartella_ + "/" + nome;
  }
  void Apri(std::string nome) {
    std::string c = cartella_;
    LUCI::ApriProva(c, nome);
  }
  QTemporaryDir dir_;
  std::string cartella_;
};

TEST_F(ImportOlder, FullFileOpensAsTheCurrentTestAndSurvivesTheCurrentFormat) {
  FileVecchio f = Base();
  f.traversino = 1;
  f.ausiliari = 1;
  f.travasi = 3;
  f.boost = 2;
  f.aspirazione = 2;
  f.g[1] = {.numero = 1, .codice = 5, .altezza = 28, .w2 = 44, .b = 36, .r1 = 3, .r2 = 4, .t = 5, .t1 = 1, .t2 = 1.5f};
  f.g[2] = {.numero = 2, .codice = 1, .altezza = 24, .w = 12, .r1 = 1, .r2 = 1};
  f.g[4] = {.numero = 2, .codice = 3, .altezza = 14, .h = 11};
  f.g[5] = {.numero = 2, .codice = 4, .altezza = 13, .w = 10, .r1 = 1, .r2 = 2};
  f.g[6] = {.numero = 1, .codice = 7, .altezza = 16, .w = 14, .r1 = 2, .r2 = 2, .t = 3, .d = 6};
  f.g[8] = {.numero = 1, .codice = 1};
  f.fasi[2] = {90, 180, 90};
  f.fasi[4] = {62, 178, 118};
  f.fasi[5] = {60, 176, 120};
  f.fasi[6] = {61, 179, 119};
  f.fasAsp = 72;
  f.maxAsp = 8;
  f.fasProl = 45;
  f.inizioProl = 135;
  for (int s = 15; s <= 22; ++s) f.S[static_cast<size_t>(s)] = 1;
  f.regime = 11500;
  f.righe21 = 2;
  f.righe22 = 1;
  const std::string testo = f.Testo();
  const std::string zrp = Scrivi("OLD.ZRP", testo);

  int menu = 0;
  Generale::AvvisoAbilitaMenu = [&menu] { ++menu; };
  LUCI::FasaturaAspirazione = 99; // left by an earlier test: must not matter
  TestSupport::ScriptedMessages msg;
  Apri("OLD.ZRP");
  ASSERT_TRUE(msg.Shown().empty()) << msg.Shown()[0].prompt;

  const DatiProva& p = Generale::Prove[1];
  EXPECT_EQ(p.Manovellismo.Alesaggio, 54.0f);
  EXPECT_EQ(p.Manovellismo.Corsa, 54.5f);
  EXPECT_EQ(p.Manovellismo.LunghezzaBiella, 110.0f);
  EXPECT_EQ(p.Manovellismo.RegimeStudio, 11500);
  EXPECT_NEAR(p.Manovellismo.Cilindrata, 3.14159265 / 4 * 54 * 54 * 54.5 / 1000, 0.01) << "kinematics recomputed";
  EXPECT_EQ(Generale::StatoCalcoloLuci[1], 2) << "port areas recomputed";
  for (int16_t flag : {p.Manovellismo.Inserito, p.Manovellismo.Importato, p.ConfigurazioneInserita, p.LuciInserite})
    EXPECT_EQ(flag, -1);
  EXPECT_GE(menu, 1);

  // Every port present, the two bridges where the header put them.
  for (int k = LuceScaricoPrincipale; k <= LuceAspirazioneProlungata; ++k) {
    EXPECT_EQ(p.Luci[static_cast<size_t>(k)].Presente, -1) << k;
    EXPECT_EQ(p.Luci[static_cast<size_t>(k)].Visibile, -1) << k;
  }
  EXPECT_EQ(p.Luci[LuceScaricoPrincipale].Traversino, -1);
  EXPECT_EQ(p.Luci[LuceBoost].Traversino, -1);
  EXPECT_EQ(p.Luci[LuceAspirazione].Traversino, 0);
  EXPECT_EQ(p.Luci[LuceAspirazione].ValvolaRotante, 0);

  // Timing, the second and third transfer pairs included; the intake keeps its own timing.
  struct Fase {
    int k;
    float apertura, massima;
  };
  for (Fase c : {Fase{LuceScaricoPrincipale, 94, 180}, Fase{LuceScaricoAusiliario, 90, 180},
                 Fase{LuceTravaso1, 64, 180}, Fase{LuceTravaso2, 62, 178}, Fase{LuceTravaso3, 60, 176},
                 Fase{LuceBoost, 61, 179}, Fase{LuceAspirazione, 72, 8}}) {
    EXPECT_EQ(p.Luci[static_cast<size_t>(c.k)].AngoloApertura, c.apertura) << c.k;
    EXPECT_EQ(p.Luci[static_cast<size_t>(c.k)].AngoloMassimaApertura, c.massima) << c.k;
  }
  EXPECT_EQ(p.Luci[LuceAspirazioneProlungata].AngoloApertura, 45.0f);
  EXPECT_EQ(LUCI::FasaturaAspirazione, 72.0f);
  EXPECT_EQ(LUCI::ConfigTravasi, 3);

  // Shapes: 5 -> trapezoid beside a bridge, 3 -> oval of width h, 4 -> rounded rectangle,
  // 7 -> quadrilateral with a bridge.
  const DatiLuce& s = p.Luci[LuceScaricoPrincipale];
  EXPECT_EQ(s.Forma, FormaTrapezioIsoscele);
  EXPECT_EQ(s.Larghezza, 44.0f);
  EXPECT_EQ(s.LarghezzaTraversino, 5.0f);
  EXPECT_EQ(s.Quote(1), 36.0f);
  EXPECT_EQ(p.Luci[LuceTravaso2].Forma, FormaOvale);
  EXPECT_EQ(p.Luci[LuceTravaso2].Larghezza, 11.0f);
  EXPECT_EQ(p.Luci[LuceTravaso3].Forma, FormaRaccordata);
  EXPECT_EQ(p.Luci[LuceBoost].Forma, FormaQuadrilatero);
  EXPECT_EQ(p.Luci[LuceBoost].LarghezzaTraversino, 3.0f);

  // Opened like a file, but no file holds it: Save asks for its name (the test's own
  // name, proposed in the older file's folder), and no current file name is set.
  EXPECT_EQ(Generale::FileCaricato, -1);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
  EXPECT_EQ(p.NomeProva, "OLD") << "the imported test takes its file's name at once";
  EXPECT_EQ(p.NomeFile, "OLD.zrv");
  EXPECT_EQ(LoadSaveFile::CartellaCorrente, cartella_);
  EXPECT_EQ(LoadSaveFile::NomeFileCorrente, "") << "as it was";
  EXPECT_EQ(LoadSaveFile::PercorsoProva[1], "");
  std::string z = zrp;
  EXPECT_EQ(LoadSaveFile::TrovaRecente(z), 1);
  EXPECT_EQ(Platform::GetPathSetting(App::ProductName, "System", "LastDirectory", ""), cartella_ + "/");

  // Saved in the current format and read back, the record is the same.
  std::string c = cartella_, nome = "OLD.zrv";
  int16_t slot = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(c, nome, slot));
  const QByteArray salvato = Record(Generale::Prove[1]);
  Generale::Prove[1] = DatiProva{};
  Apri("OLD.zrv");
  EXPECT_EQ(Record(Generale::Prove[1]), salvato);
  QFile vecchio(Platform::PathToQString(zrp));
  ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
  EXPECT_EQ(vecchio.readAll().toStdString(), testo) << "the older file is never overwritten";
}

TEST_F(ImportOlder, ShapeCodesBecomeTheCurrentShapesWithTheirDimensions) {
  struct Caso {
    int gruppo, codice;
    bool ponte;
    int16_t forma;
    float larghezza, traversino, r1, r2, r3, r4, q1, q3;
  };
  // Dimensions of every group: h 11, w 20, w2 22, b 16, r1 1, r2 2, t 3, t1 0.5, t2 0.75, d 8.
  // The slot held shape 3 with every size 9 before the import.
  const Caso casi[] = {
      {3, 0, false, FormaRettangolo, 0, 9, 0, 0, 0, 0, 9, 9},
      {3, 1, false, FormaRaccordata, 20, 9, 1, 2, 1, 2, 9, 9},
      {3, 2, false, FormaTrapezioIsoscele, 22, 9, 1, 2, 1, 2, 16, 9},
      {3, 3, false, FormaOvale, 11, 9, 0, 0, 0, 0, 9, 9},
      {3, 4, false, FormaRaccordata, 20, 9, 1, 2, 1, 2, 9, 9},
      {3, 5, false, FormaTrapezioIsoscele, 22, 9, 1, 2, 1, 2, 16, 9},
      {3, 6, false, FormaSmussata, 9, 9, 9, 9, 9, 9, 9, 9},
      {3, 7, false, FormaQuadrilatero, 20, 9, 1, 2, 1, 2, 9, 4},
      {3, 8, false, FormaLibera, 20, 9, 9, 9, 9, 9, 9, 9},
      {3, 9, false, FormaLibera, 20, 9, 9, 9, 9, 9, 9, 9},
      // Main exhaust with a bridge.
      {1, 0, true, FormaRettangolo, 0, 0, 0, 0, 0, 0, 9, 9},
      {1, 4, true, FormaRaccordata, 20, 3, 0.5f, 0.75f, 1, 2, 9, 9},
      {1, 5, true, FormaTrapezioIsoscele, 22, 3, 0.5f, 0.75f, 1, 2, 16, 9},
      {1, 7, true, FormaQuadrilatero, 20, 3, 0, 0, 1, 2, 9, 4}, // no bridge radii in the file
      {1, 9, true, FormaLibera, 20, 3, 9, 9, 9, 9, 9, 9},
      // A bridged boost keeps the plain corners of a trapezoid; a bridged intake its own bridge.
      {6, 5, true, FormaTrapezioIsoscele, 22, 9, 1, 2, 1, 2, 16, 9},
      {7, 5, true, FormaTrapezioIsoscele, 22, 3, 0.5f, 0.75f, 1, 2, 16, 9},
      {7, 7, true, FormaQuadrilatero, 20, 3, 0, 0, 1, 2, 9, 4},
  };
  for (const Caso& c : casi) {
    AzzeraStatoGlobale();
    const int k = c.gruppo - 1;
    DatiLuce& prima = Generale::Prove[1].Luci[static_cast<size_t>(k)];
    prima.Forma = FormaSmussata;
    prima.Larghezza = prima.LarghezzaTraversino = 9;
    for (float& m : prima.Misure) m = 9;
    FileVecchio f = Base();
    if (c.gruppo == 1) f.traversino = c.ponte ? 1 : 0;
    if (c.gruppo == 6) {
      f.boost = c.ponte ? 2 : 1;
      f.fasi[6] = {60, 180, 120};
    }
    if (c.gruppo == 7) f.traversinoAsp = c.ponte ? 1 : 0;
    auto& g = f.g[static_cast<size_t>(c.gruppo)];
    g = {.numero = 1,
         .codice = c.codice,
         .altezza = 17,
         .h = 11,
         .w = 20,
         .w2 = 22,
         .b = 16,
         .r1 = 1,
         .r2 = 2,
         .t = 3,
         .t1 = 0.5f,
         .t2 = 0.75f,
         .d = 8,
         .s = 1};
    Converti(f, 1);
    const DatiLuce& l = Generale::Prove[1].Luci[static_cast<size_t>(k)];
    SCOPED_TRACE("group " + std::to_string(c.gruppo) + " code " + std::to_string(c.codice));
    EXPECT_EQ(l.Forma, c.forma);
    EXPECT_EQ(l.Larghezza, c.larghezza);
    EXPECT_EQ(l.LarghezzaTraversino, c.traversino);
    EXPECT_EQ(l.Raggi(1), c.r1);
    EXPECT_EQ(l.Raggi(2), c.r2);
    EXPECT_EQ(l.Raggi(3), c.r3);
    EXPECT_EQ(l.Raggi(4), c.r4);
    EXPECT_EQ(l.Quote(1), c.q1);
    EXPECT_EQ(l.Quote(3), c.q3);
    EXPECT_EQ(l.Quote(4), c.q3);
    if (c.gruppo == 7) {
      // The extended intake record follows the intake's group by its own entry (code 0 here).
      EXPECT_EQ(Generale::Prove[1].Luci[LuceAspirazione].Traversino, -1);
      EXPECT_EQ(Generale::Prove[1].Luci[LuceAspirazioneProlungata].Traversino, -1);
    }
  }
}

TEST_F(ImportOlder, FreeOutlinesTakeTheFilePointsAtTheirStep) {
  FileVecchio f = Base();
  f.traversino = 1;
  f.g[1] = {.numero = 1, .codice = 9, .altezza = 28, .w = 30, .t = 4, .s = 3};
  f.g[3] = {.numero = 2, .codice = 9, .altezza = 15, .w = 12, .s = 2};
  f.g[7] = {.numero = 1, .codice = 9, .altezza = 20, .w = 25, .s = 0}; // step 0 is read as 1
  const PuntoLuce segno{-7, -7};
  for (auto& l : Generale::Prove[1].Luci) {
    l.PuntiContorno.fill(segno);
    l.PuntiEditor.fill(segno);
  }
  Converti(f, 1);
  const auto& luci = Generale::Prove[1].Luci;

  struct Caso {
    int k, gruppo, passo, ultimo;
    float larghezza, altezza;
  };
  for (Caso c : {Caso{LuceScaricoPrincipale, 1, 3, 361, (30.0f - 4.0f) / 2.0f, 28},
                 Caso{LuceTravaso1, 3, 2, 181, 12, 15}, Caso{LuceAspirazione, 7, 1, 181, 25, 20}}) {
    const DatiLuce& l = luci[static_cast<size_t>(c.k)];
    SCOPED_TRACE(c.k);
    EXPECT_EQ(l.Forma, FormaLibera);
    EXPECT_EQ(l.UltimoPunto, 360);
    EXPECT_EQ(l.PassoPunti, 1.0f) << "every point joined";
    // The file's points at their places; every other point lies on the file's outline
    // (between its two neighbours the file gave, or on its first or last point), so the
    // outline drawn and measured is the file's alone, never the slot's earlier one.
    const int ultimoDato = 1 + (std::min(c.ultimo, 360) - 1) / c.passo * c.passo;
    for (int j = 0; j <= 360; ++j) {
      const PuntoLuce& mm = l.PuntiContorno[static_cast<size_t>(j)];
      const PuntoLuce& ed = l.PuntiEditor[static_cast<size_t>(j)];
      auto file = [&](int i) {
        auto [x, y] = f.punto(c.gruppo, i);
        return PuntoLuce{x / (11835.0f / c.larghezza), y / (8475.0f / c.altezza)};
      };
      if (j >= 1 && (j - 1) % c.passo == 0 && j <= ultimoDato) {
        auto [x, y] = f.punto(c.gruppo, j);
        EXPECT_FLOAT_EQ(mm.X, file(j).X) << j;
        EXPECT_FLOAT_EQ(mm.Y, file(j).Y) << j;
        EXPECT_EQ(ed.X, x) << j;
        EXPECT_EQ(ed.Y, y) << j;
        continue;
      }
      EXPECT_NE(ed.X, segno.X) << j << " is no point of the slot's earlier outline";
      const int a = j < 1 ? 1 : std::min(1 + (j - 1) / c.passo * c.passo, ultimoDato);
      const int b = j < 1 || j > ultimoDato ? a : a + c.passo;
      const float t = a == b ? 0.0f : float(j - a) / float(b - a);
      EXPECT_NEAR(mm.X, file(a).X + (file(b).X - file(a).X) * t, 1e-3) << j;
      EXPECT_NEAR(mm.Y, file(a).Y + (file(b).Y - file(a).Y) * t, 1e-3) << j;
    }
  }
  EXPECT_EQ(luci[LuceScaricoPrincipale].LarghezzaTraversino, 4.0f);
}

TEST_F(ImportOlder, NegativeOutlineStepGivesNoPoints) {
  FileVecchio f = Base();
  f.g[3] = {.numero = 2, .codice = 9, .altezza = 15, .w = 12, .s = -2};
  Generale::Prove[1].Luci[LuceTravaso1].PuntiEditor.fill({-7, -7});
  Converti(f, 1);
  const DatiLuce& l = Generale::Prove[1].Luci[LuceTravaso1];
  EXPECT_EQ(l.Forma, FormaLibera);
  EXPECT_EQ(l.Larghezza, 12.0f) << "the width after the (empty) point list is read in its place";
  EXPECT_EQ(l.UltimoPunto, 0) << "no outline, not the slot's earlier one";
  EXPECT_EQ(l.PuntiEditor[1].X, 0.0f);
}

TEST_F(ImportOlder, RotaryValveIntake) {
  FileVecchio f = MotoreValvola(35, 999);
  f.S[17] = 1;
  f.regime = 9000;
  Scrivi("valve.zrp", f.Testo());
  TestSupport::ScriptedMessages msg;
  Apri("valve.zrp");
  // The file gives no valve width: the one taken is said (in a fresh slot the rotary-valve
  // page's default).
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(cartella_ + "/valve.zrp"));
  EXPECT_EQ(msg.Shown()[0].style, Platform::vbInformation);
  EXPECT_EQ(Generale::Prove[1].Luci[LuceAspirazione].Larghezza, LarghezzaValvolaPredefinita);
  const DatiLuce& a = Generale::Prove[1].Luci[LuceAspirazione];
  EXPECT_EQ(a.ValvolaRotante, -1);
  EXPECT_EQ(a.Presente, 0);
  EXPECT_EQ(a.AperturaValvolaRotante(), 140.0f);
  EXPECT_EQ(a.DurataValvolaRotante(), 200.0f);
  EXPECT_EQ(LUCI::AngoloValvolaVersionePrecedente, 35);
  EXPECT_EQ(LUCI::DistanzaAsseValvolaRotante, 22.0f);
  EXPECT_EQ(LUCI::ConfigValvolaRotante, 1);
  EXPECT_EQ(Generale::Prove[1].Manovellismo.RegimeStudio, 9000) << "the sections after the tables line up";
}

TEST_F(ImportOlder, StudySpeedDefaultsTo14000) {
  struct Caso {
    int s16, s17, regime;
    int16_t atteso;
  };
  for (Caso c : {Caso{0, 0, 8000, 14000}, Caso{0, 1, 0, 14000}, Caso{1, 1, 0, 14000}, Caso{1, 0, 8000, 14000},
                 Caso{1, 1, 8000, 8000}, Caso{0, 1, 7000, 7000}}) {
    AzzeraStatoGlobale();
    FileVecchio f = Base();
    f.S[16] = c.s16;
    f.S[17] = c.s17;
    f.regime = c.regime;
    Converti(f, 1);
    EXPECT_EQ(Generale::Prove[1].Manovellismo.RegimeStudio, c.atteso) << c.s16 << c.s17 << " " << c.regime;
  }
}

TEST_F(ImportOlder, LineBreaksAndNumberNotationDoNotMatter) {
  FileVecchio f = Base();
  f.g[3].r2 = 0.375f;
  f.S[18] = 1; // a quoted text with a comma inside
  f.S[21] = 1;
  f.righe21 = 1;
  FileVecchio g = f;
  g.fineRiga = "\n";
  g.senzaZeroIniziale = false;
  Converti(f, 1);
  Converti(g, 2);
  Generale::Prove[2].NomeProva = Generale::Prove[1].NomeProva;
  EXPECT_EQ(Record(Generale::Prove[1]), Record(Generale::Prove[2]));
  EXPECT_EQ(Generale::Prove[1].Luci[LuceTravaso1].Raggi(2), 0.375f);

  // Values laid out one per line, blanks around them, exponents as the older version wrote them.
  std::string testo = f.Testo();
  std::string sciolto;
  for (char ch : testo) sciolto += ch == ',' ? std::string(" \r\n ") : std::string(1, ch);
  const std::string esponente = "54.5";
  sciolto.replace(sciolto.find(esponente), esponente.size(), "5.45D+01");
  LUCI::FileVersionePrecedente letto;
  std::string errore;
  ASSERT_TRUE(LUCI::LeggiVersionePrecedente(sciolto, letto, errore)) << errore;
  EXPECT_EQ(letto.Corsa, 54.5f);
  EXPECT_EQ(letto.Quote[3].r2, 0.375f);
}

TEST_F(ImportOlder, ImportedPortsTakeTheirOwnWindowHeightNotTheSlotsEarlierOne) {
  // Slot 1 held an engine whose ports were computed: their effective heights were filled.
  for (auto& l : Generale::Prove[1].Luci) l.AltezzaEffettiva = 12;
  FileVecchio f = Base();
  f.g[1] = {.numero = 1, .codice = 0, .altezza = 28}; // a plain rectangle of the default width
  f.g[3] = {.numero = 2, .codice = 0, .altezza = 15};
  Scrivi("rect.zrp", f.Testo());
  std::string c = cartella_, n = "rect.zrp";
  ASSERT_EQ(LUCI::ImportaVersionePrecedente(c, n), -1);

  const auto& luci = Generale::Prove[1].Luci;
  for (int k : {LuceScaricoPrincipale, LuceTravaso1}) {
    const DatiLuce& l = luci[static_cast<size_t>(k)];
    EXPECT_GT(l.AltezzaSpazzata, 12) << k;
    EXPECT_EQ(l.AltezzaEffettiva, l.AltezzaSpazzata) << k;
  }
  // The rectangles are full windows: their areas at BDC are width x swept height.
  const DatiLuce& s = luci[LuceScaricoPrincipale];
  const DatiLuce& t = luci[LuceTravaso1];
  EXPECT_NEAR(Generale::AreaLuciAngolo[Generale::IndiceLuci(720, 1, 1)], s.Larghezza * s.AltezzaSpazzata, 0.05);
  EXPECT_NEAR(Generale::AreaLuciAngolo[Generale::IndiceLuci(720, 3, 1)], 2 * t.Larghezza * t.AltezzaSpazzata, 0.05);
}

TEST_F(ImportOlder, ImportIntoSlotOneKeepsItsOtherGroupsAndTheOtherTests) {
  for (int16_t t = 1; t <= 3; ++t) {
    DatiProva& p = Generale::Prove[static_cast<size_t>(t)];
    p.NomeProva = "Test " + std::to_string(t);
    p.Scarico.LunghezzaTotale = 900.0f + t;
    p.Scarico.DiametriDivergente[8] = 98;
    p.Scarico.Inserito = -1;
    p.Alimentazione.DiametroVenturi = 28.0f + t;
    p.Alimentazione.LarghezzaTravasi = {0, 11, 12, 13};
    p.Alimentazione.Inserito = -1;
    p.Combustione.RapportoCompressione = 7.5f + t;
    p.Combustione.Inserito = -1;
    p.Simulazione.RegimeFinale = 12000.0f + t;
    p.Simulazione.RisultatiValidi = -1;
    p.Lamelle.NumeroPetali = 4;
    p.Luci[LuceTravaso1].Presente = -1;
  }
  Generale::ProvaCorrente = 1;
  const DatiProva prima = Generale::Prove[1];
  const QByteArray altre[] = {Record(Generale::Prove[2]), Record(Generale::Prove[3])};
  Scrivi("one.zrp", Base().Testo());
  std::string c = cartella_, n = "one.zrp";
  ASSERT_EQ(LUCI::ImportaVersionePrecedente(c, n), -1);

  // Only the crank group, the ports and the name come over, and the results of the engine
  // the slot held go: the rest of slot 1 is as it was.
  DatiProva dopo = Generale::Prove[1];
  EXPECT_EQ(dopo.NomeProva, "one");
  EXPECT_EQ(dopo.Simulazione.RisultatiValidi, 0);
  dopo.Simulazione.RisultatiValidi = prima.Simulazione.RisultatiValidi;
  dopo.NomeProva = prima.NomeProva;
  dopo.NomeFile = prima.NomeFile;
  dopo.Manovellismo = prima.Manovellismo;
  dopo.Luci = prima.Luci;
  dopo.LuciInserite = prima.LuciInserite;
  dopo.ConfigurazioneInserita = prima.ConfigurazioneInserita;
  EXPECT_EQ(Record(dopo), Record(prima));
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Alesaggio, 54.0f);
  EXPECT_EQ(Record(Generale::Prove[2]), altre[0]);
  EXPECT_EQ(Record(Generale::Prove[3]), altre[1]);
  EXPECT_EQ(Generale::ProvaCorrente, 1);
}

} // namespace

TEST_F(ImportOlder, InAFreshProgramTheMainPortsArePresentAndHaveTheirAreas) {
  Calcoli::AzzeraProve(); // a new project: every port record reset, none present
  ASSERT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].Presente, 0);
  Scrivi("fresh.zrp", Base().Testo());
  Apri("fresh.zrp");

  const auto& luci = Generale::Prove[1].Luci;
  for (int k : {LuceScaricoPrincipale, LuceTravaso1}) {
    EXPECT_EQ(luci[static_cast<size_t>(k)].Presente, -1) << k;
    EXPECT_EQ(luci[static_cast<size_t>(k)].Visibile, -1) << k;
    EXPECT_GT(luci[static_cast<size_t>(k)].AreaAlPMI, 0.0f) << k;
  }
  for (int g : {1, 3}) EXPECT_GT(Generale::AreaLuciAngolo[Generale::IndiceLuci(720, g, 1)], 0.0f) << g;
  // The ports the older file did not have stay absent.
  EXPECT_EQ(luci[LuceScaricoAusiliario].Presente, 0);
  EXPECT_EQ(luci[LuceBoost].Presente, 0);
}

TEST_F(ImportOlder, ComparingAnotherFileKeepsTheImportedTestUnsaved) {
  // A current-format file to compare with, written from slot 2.
  Generale::Prove[2].NomeProva = "other";
  std::string c = cartella_, nome = "other.zrv";
  int16_t due = 2;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(c, nome, due));
  AzzeraStatoGlobale();

  Scrivi("old.zrp", Base().Testo());
  Apri("old.zrp");
  ASSERT_EQ(Generale::Prove[1].LuciInserite, -1);
  ASSERT_EQ(Generale::ProvaSalvata[1], 0);
  Generale::ModoConfronto = -1;
  Generale::ProvaCorrente = 2;
  Apri("other.zrv");
  EXPECT_EQ(Generale::Prove[2].NomeProva, "other");
  EXPECT_EQ(Generale::ProvaSalvata[2], -1);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0) << "the imported test was never saved";
}

// An import over a slot read from a file with a valve angle: the imported test has no
// angle, and its saved file gives none, not the slot's, even once its intake became a
// rotary valve.
TEST_F(ImportOlder, ImportOverASlotWithAnAngleSavesNoneOfIt) {
  Generale::Prove[1].AngoloValvolaVersionePrecedente = 35;
  std::string c = cartella_, n = "angle.zrv";
  int16_t uno = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(c, n, uno));
  Generale::Prove[1] = DatiProva{};
  Apri("angle.zrv");
  ASSERT_EQ(Generale::Prove[1].AngoloValvolaVersionePrecedente, 35);

  Scrivi("piston.zrp", Base().Testo());
  Apri("piston.zrp");
  EXPECT_EQ(Generale::Prove[1].AngoloValvolaVersionePrecedente, 0);
  Generale::Prove[1].Luci[LuceAspirazione].ValvolaRotante = -1;
  n = "piston.zrv";
  ASSERT_TRUE(LoadSaveFile::SalvaProva(c, n, uno));
  Generale::Prove[1] = DatiProva{};
  Apri("piston.zrv");
  EXPECT_EQ(Generale::Prove[1].AngoloValvolaVersionePrecedente, 0);
  EXPECT_EQ(Generale::Prove[1].Luci[LuceAspirazione].Riservato, 0.0f);
}

// ---------------------------------------------------------------------------------------
// The import as a user meets it: File > Open of the older file in the program's windows,
// then File > Save and the graphs.

namespace {

// Runs f on the first modal window of type W shown while the object lives.
template <class W> class AllaFinestra {
public:
  explicit AllaFinestra(std::function<void(W&)> f) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this, f] {
      if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
        timer_.stop();
        vista_ = true;
        f(*w);
      }
    });
    timer_.start();
  }
  bool Vista() const { return vista_; }

private:
  QTimer timer_;
  bool vista_ = false;
};

QString NomeNelDialogo(const CommonDialog::DialogoFile& d) {
  auto* e = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  return e ? e->text() : QString();
}

struct ImportFromTheMenu : ShellTest::Fixture {
  TestSupport::ScriptedMessages msg;
  std::string dir;
  QString qdir;
  void SetUp() override {
    ShellTest::Fixture::SetUp();
    Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, LoadSaveFile::SezioneRecenti);
    dir = LoadSaveFile::CartellaCorrente;
    qdir = Platform::PathToQString(dir);
  }
  // File > Open of `nome` through the Open dialog; the graph window that follows an open
  // is closed.
  void ApriDalMenu(FRMMENU& f, const QString& nome) {
    AllaFinestra<CommonDialog::DialogoFile> apri([&](CommonDialog::DialogoFile& d) {
      EXPECT_FALSE(d.SalvaCome());
      d.setDirectory(qdir);
      // The older files' type, then the file's name, as a user picks them.
      if (nome.endsWith(QLatin1String(".zrp"))) d.selectNameFilter(QStringLiteral("ZRVEL 1.0 - 2.0 (*.zrp)"));
      auto* e = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      EXPECT_TRUE(e) << "the Open dialog's name box";
      if (!e) return d.reject(); // fails the test above, and lets it end
      e->selectAll();
      TestSupport::Digita(e, nome);
      // The folder is listed in the background: the name is taken once the box holds it
      // as typed.
      EXPECT_TRUE(QTest::qWaitFor([&] { return e->text() == nome; }, TestSupport::Attesa()))
          << e->text().toStdString();
      d.accept();
    });
    AllaFinestra<CURVE> grafici([](CURVE& c) { c.reject(); });
    ASSERT_TRUE(f.FileItem[2]->isEnabled());
    f.FileItem[2]->trigger();
    ASSERT_TRUE(apri.Vista()) << "the Open dialog came up";
  }
};

} // namespace

// An older engine.zrp opened beside a current-format engine.zrv: File > Save asks for the
// name through the Save dialog, which proposes engine.zrv beside the older file and asks
// before replacing it; No leaves engine.zrv byte for byte as it was.
TEST_F(ImportFromTheMenu, FileSaveAfterAnImportAsksForANameAndNeverReplacesAFileUnasked) {
  ShellTest::ApriMotore(0);
  ASSERT_TRUE(QFile::copy(qdir + "/porta125.zrv", qdir + "/engine.zrv"));
  const QByteArray corrente = TestSupport::Contenuto(qdir + "/engine.zrv");
  ASSERT_FALSE(corrente.isEmpty());
  ASSERT_TRUE(TestSupport::ScriviFile(qdir + "/engine.zrp", QByteArray::fromStdString(MotorePiccolo().Testo())));
  FRMMENU f;
  f.show();
  ApriDalMenu(f, QStringLiteral("engine.zrp"));
  ASSERT_EQ(Generale::Prove[1].Manovellismo.Importato, -1) << "imported";
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
  EXPECT_EQ(Generale::Prove[1].NomeProva, "engine") << "the imported test is named after its file";
  EXPECT_EQ(LoadSaveFile::PercorsoProva[1], "") << "no file holds the imported test yet";

  // File > Save: the Save dialog, the replace question, No.
  msg.Clear();
  msg.Answer(Platform::vbNo);
  QString cartella, nome;
  bool restaAperto = false;
  AllaFinestra<CommonDialog::DialogoFile> salva([&](CommonDialog::DialogoFile& d) {
    EXPECT_TRUE(d.SalvaCome());
    cartella = d.directory().path();
    nome = NomeNelDialogo(d);
    d.accept();
    restaAperto = d.isVisible();
    d.reject();
  });
  ASSERT_TRUE(f.FileItem[6]->isEnabled()) << "File > Save is greyed";
  f.FileItem[6]->trigger();
  EXPECT_TRUE(TestSupport::Contenuto(qdir + "/engine.zrv") == corrente) << "engine.zrv is byte for byte as it was";
  EXPECT_EQ(Generale::ProvaSalvata[1], 0) << "nothing saved";
  EXPECT_TRUE(salva.Vista()) << "File > Save asked for a name";
  EXPECT_EQ(cartella.toStdString(), qdir.toStdString());
  EXPECT_EQ(nome.toStdString(), "engine.zrv") << "beside the older file";
  EXPECT_TRUE(restaAperto) << "No keeps the dialog open";
  ASSERT_EQ(msg.Shown().size(), 1u) << "the replace question";
  EXPECT_EQ(msg.Shown()[0].prompt, "engine.zrv: " + LOADTXT2::Testo(LOADTXT2::MsgBox, 33));

  // What the import keeps: the older file's folder for the next dialogs (and the next
  // start), and the older file among the recent files.
  EXPECT_EQ(LoadSaveFile::CartellaCorrente, dir);
  EXPECT_EQ(Platform::GetPathSetting(App::ProductName, "System", "LastDirectory", ""), dir + "/");
  std::string zrp = dir + "/engine.zrp";
  EXPECT_EQ(LoadSaveFile::TrovaRecente(zrp), 1);
}

// An older file imported over a simulated test: the imported engine has no power curve,
// neither in the graphs nor in the file it is saved in.
TEST_F(ImportFromTheMenu, AnImportedTestCarriesNoResultsOfTheEngineItReplaced) {
  ShellTest::ApriMotore(0);
  DatiSimulazione& s = Generale::Prove[1].Simulazione;
  s.RegimeIniziale = 6000;
  s.RegimeFinale = 7000;
  s.PassoRegime = 500;
  s.RisultatiValidi = -1;
  for (int i = 0; i <= 2; ++i) {
    Generale::RegimePrestazioni[Generale::IndiceProva(i, 1)] = 6000.0f + 500.0f * static_cast<float>(i);
    Generale::PotenzaPrestazioni[Generale::IndiceProva(i, 1)] = 20.0f + static_cast<float>(i);
    Generale::CoppiaPrestazioni[Generale::IndiceProva(i, 1)] = 2.0f;
  }
  std::string d = dir, n = "simulated.zrv";
  int16_t uno = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(d, n, uno));
  ASSERT_TRUE(Grafici::CalcolaAbilitazioni().AlcuniRisultati);
  const DatiSimulazione impostazioni = Generale::Prove[1].Simulazione;
  ASSERT_TRUE(TestSupport::ScriviFile(qdir + "/older.zrp", QByteArray::fromStdString(MotorePiccolo().Testo())));
  FRMMENU f;
  f.show();
  ApriDalMenu(f, QStringLiteral("older.zrp"));
  ASSERT_EQ(Generale::Prove[1].Manovellismo.Importato, -1) << "imported";

  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0) << "no results of the engine it replaced";
  EXPECT_FALSE(Grafici::CalcolaAbilitazioni().AlcuniRisultati) << "Power and Torque have no curve to draw";
  EXPECT_EQ(Generale::Prove[1].Simulazione.RegimeFinale, impostazioni.RegimeFinale) << "the settings stay";
  EXPECT_EQ(Generale::Prove[1].Simulazione.Inserito, impostazioni.Inserito);

  // Saved through File > Save: the file holds the record and the distances, no curve.
  AllaFinestra<CommonDialog::DialogoFile> salva([&](CommonDialog::DialogoFile& d) { d.accept(); });
  f.FileItem[6]->trigger();
  ASSERT_TRUE(salva.Vista());
  const QByteArray salvato = TestSupport::Contenuto(qdir + "/older.zrv");
  ASSERT_FALSE(salvato.isEmpty());
  Platform::BinaryReader r(salvato);
  auto letta = std::make_unique<DatiProva>();
  ASSERT_TRUE(LoadSaveFile::LeggiDatiProva(r, *letta));
  EXPECT_EQ(letta->Simulazione.RisultatiValidi, 0);
  EXPECT_EQ(salvato.size(), Record(*letta).size() + 28) << "no block of curve points";
}

// Over a slot that held the rotary-valve engine, an older file whose ports are no free
// outlines: no port keeps the slot's outline, in memory or in the file it is saved in.
TEST_F(ImportOlder, PortsThatAreNoFreeOutlinesKeepNoneOfTheSlotsOutline) {
  DatiProva motore;
  Banco::CreaMotore(2, motore);
  Generale::Prove[1] = motore;
  ASSERT_GT(Generale::Prove[1].Luci[LuceAspirazione].UltimoPunto, 0);
  for (auto& l : Generale::Prove[1].Luci) {
    l.UltimoPunto = 201;
    l.PuntiContorno[5] = {3, 4};
    l.PuntiEditor[5] = {30, 40};
  }
  Scrivi("pistons.zrp", Base().Testo());
  Apri("pistons.zrp");
  ASSERT_EQ(Generale::Prove[1].Manovellismo.Importato, -1);
  auto senzaContorno = [](const DatiProva& p) {
    for (int k = 0; k < NumeroTipiLuce; ++k) {
      const DatiLuce& l = p.Luci[static_cast<size_t>(k)];
      EXPECT_NE(l.Forma, FormaLibera) << k;
      EXPECT_EQ(l.UltimoPunto, 0) << "port " << k << " keeps the slot's outline";
      for (int j = 0; j < NumeroPuntiContorno; ++j) {
        const auto& c = l.PuntiContorno[static_cast<size_t>(j)];
        const auto& e = l.PuntiEditor[static_cast<size_t>(j)];
        if (c.X != 0 || c.Y != 0 || e.X != 0 || e.Y != 0) {
          ADD_FAILURE() << "port " << k << " point " << j << " is the slot's";
          break;
        }
      }
    }
  };
  senzaContorno(Generale::Prove[1]);
  std::string c = cartella_, n = "pistons.zrv";
  int16_t uno = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(c, n, uno));
  Generale::Prove[1] = DatiProva{};
  Apri("pistons.zrv");
  senzaContorno(Generale::Prove[1]);
}

// An older rotary-valve file (no valve width in it) with a closed outline: imported into
// a fresh program the valve takes the rotary-valve page's default width, over an engine
// the width its intake had; the outline spans that width, the valve opens an area, and the
// import's message says which width was taken.
TEST_F(ImportFromTheMenu, ARotaryValveWithoutAWidthTakesTheSlotsOrTheDefaultOne) {
  ASSERT_TRUE(TestSupport::ScriviFile(qdir + "/valve.zrp", QByteArray::fromStdString(MotoreValvolaChiusa().Testo())));
  struct Caso {
    const char* nome;
    int motore; // -1: a fresh program
  };
  for (const Caso c :
       {Caso{"fresh program", -1}, Caso{"over the piston-port engine", 0}, Caso{"over the rotary-valve engine", 2}}) {
    SCOPED_TRACE(c.nome);
    ShellTest::StatoIniziale();
    float larghezza = LarghezzaValvolaPredefinita, altezza = AltezzaValvolaPredefinita;
    if (c.motore >= 0) {
      ShellTest::ApriMotore(c.motore);
      larghezza = Generale::Prove[1].Luci[LuceAspirazione].Larghezza;
      altezza = Generale::Prove[1].Luci[LuceAspirazione].AltezzaSpazzata;
      ASSERT_GT(larghezza, 0.0f);
    }
    // A slot whose intake holds no valve opening takes the file's too, which the message adds.
    const bool senzaApertura = Generale::Prove[1].Alimentazione.AnticipoValvolaRotante == 0.0f;
    EXPECT_EQ(senzaApertura, c.motore != 2);
    msg.Clear();
    std::string d = dir, n = "valve.zrp";
    LUCI::ApriProva(d, n);
    const DatiLuce& v = Generale::Prove[1].Luci[LuceAspirazione];
    ASSERT_EQ(v.ValvolaRotante, -1);
    EXPECT_EQ(v.Larghezza, larghezza);
    EXPECT_EQ(v.AltezzaSpazzata, altezza);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int j = 0; j <= v.UltimoPunto; ++j) {
      x0 = std::min(x0, v.PuntiContorno[static_cast<size_t>(j)].X);
      x1 = std::max(x1, v.PuntiContorno[static_cast<size_t>(j)].X);
      y0 = std::min(y0, v.PuntiContorno[static_cast<size_t>(j)].Y);
      y1 = std::max(y1, v.PuntiContorno[static_cast<size_t>(j)].Y);
    }
    EXPECT_NEAR(x1 - x0, larghezza, 1e-3) << "the outline spans the width taken";
    EXPECT_NEAR(y1 - y0, altezza, 1e-3);
    float area = 0;
    for (int s = 0; s <= LUCI::UltimoPasso; ++s)
      area = std::max(area, Generale::AreaLuciAngolo[Generale::IndiceLuci(s, 7, 1)]);
    EXPECT_GT(area, 0.0f) << "the rotary valve opens";
    const size_t u = Generale::UnitaLunghezza;
    const std::string atteso =
        LOADTXT2::Testo(LOADTXT2::ValvolaRotante, 5) + " " +
        Generale::FormattaNumero(larghezza * Generale::FattoreUnita[u], Generale::FormatoUnita[u]) + " " +
        Generale::SiglaUnita[u] +
        (senzaApertura ? "\n" + LOADTXT2::Testo(LOADTXT2::ValvolaRotante, 7) + " 140.0\xB0 " +
                             LOADTXT2::Testo(LOADTXT2::Common, 27)
                       : std::string());
    ASSERT_FALSE(msg.Shown().empty());
    EXPECT_EQ(msg.Shown()[0].prompt, atteso);
    EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(dir + "/valve.zrp"));
  }
}

namespace {

// Slot 1 swept over its speed range headless, as the simulation window runs it: its power
// per speed (CV), empty when the run is refused or gives no valid results.
std::vector<float> PotenzeDellaProva() {
  Prest::StatoSimulazione = 2;
  Prest::EseguiSimulazione(nullptr);
  if (Generale::Prove[1].Simulazione.RisultatiValidi != -1) return {};
  std::vector<float> p;
  for (int i = 0; i <= LoadSaveFile::PuntiPrestazioni(Generale::Prove[1].Simulazione); ++i)
    p.push_back(Generale::PotenzaPrestazioni[Generale::IndiceProva(i, 1)]);
  return p;
}

// A box's text replaced by typing, as the user does it.
void Digita(QLineEdit* c, const char* testo) {
  c->setFocus();
  c->selectAll();
  QTest::keyClick(c, Qt::Key_Backspace);
  QTest::keyClicks(c, testo);
}

// The open areas of slot 1's group g per quarter degree, as the run and the tables read them.
std::vector<float> AreeGruppo(int g) {
  std::vector<float> a;
  for (int s = 0; s <= LUCI::UltimoPasso; ++s) a.push_back(Generale::AreaLuciAngolo[Generale::IndiceLuci(s, g, 1)]);
  return a;
}

} // namespace

// The small older engine whose intake is fully open 5 degrees after BDC (the timing page
// refuses it: the intake's swept height would be -31 mm), imported over the piston-port
// engine through File > Open and corrected to 180 on the timing page opened from the input
// menu (typed into its box and confirmed with Next), is the engine of the same older file
// holding 180: the same intake window and area law, and the same power at every speed of
// the range. Before its correction the import keeps no window height taken from the
// refused timing, so that none is saved, nor taken again when the saved file is reopened.
TEST_F(ImportFromTheMenu, AnOlderFileCorrectedOnTheTimingPageIsTheEngineOfTheFileHoldingTheCorrection) {
  TestSupport::UseProgramFolder(); // the run reads the boundary table there
  FileVecchio rifiutato = MotorePiccolo();
  ASSERT_EQ(rifiutato.maxAsp, 5);
  FileVecchio giusto = rifiutato;
  giusto.maxAsp = 180;
  ASSERT_TRUE(TestSupport::ScriviFile(qdir + "/rifiutato.zrp", QByteArray::fromStdString(rifiutato.Testo())));
  ASSERT_TRUE(TestSupport::ScriviFile(qdir + "/giusto.zrp", QByteArray::fromStdString(giusto.Testo())));
  FRMMENU f;
  f.show();

  // The file holding 180, over the piston-port engine.
  ShellTest::ApriMotore(0);
  std::string d = dir, n = "giusto.zrp";
  LUCI::ApriProva(d, n);
  ASSERT_EQ(Generale::Prove[1].Manovellismo.Importato, -1) << "imported";
  const DatiLuce attesa = Generale::Prove[1].Luci[LuceAspirazione];
  ASSERT_GT(attesa.AltezzaSpazzata, 20.0f);
  const std::vector<float> areeAttese = AreeGruppo(7);
  const std::vector<float> potenzeAttese = PotenzeDellaProva();
  ASSERT_FALSE(potenzeAttese.empty()) << "the engine holding 180 runs";

  // The refused file, by the same road, corrected once by Next and once by OK and Close.
  for (const bool conOk : {false, true}) {
    SCOPED_TRACE(conOk ? "OK, then Close" : "Next");
    ShellTest::StatoIniziale();
    ShellTest::ApriMotore(0);
    msg.Clear();
    ApriDalMenu(f, QStringLiteral("rifiutato.zrp"));
    ASSERT_EQ(Generale::Prove[1].Manovellismo.Importato, -1) << "imported, to be corrected";
    ASSERT_EQ(msg.Shown().size(), 1u);
    EXPECT_NE(msg.Shown()[0].prompt.find("\n" + LOADTXT2::Testo(LOADTXT2::DiagrammaDistribuzione, 1) + ": "),
              std::string::npos)
        << "the import lists the timing: " << msg.Shown()[0].prompt;
    const DatiLuce& asp = Generale::Prove[1].Luci[LuceAspirazione];
    EXPECT_NEAR(asp.AltezzaSpazzata, -31.03f, 0.01f) << "what the refused timing gives";
    EXPECT_EQ(asp.AltezzaEffettiva, 0.0f) << "no window height is taken from a swept height that is none";
    // Saved as it is and opened again: the file holds no such window, and the reopening
    // takes none either.
    std::string d2 = dir, n2 = "rifiutato.zrv";
    int16_t uno = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(d2, n2, uno));
    {
      Platform::BinaryReader r(TestSupport::Contenuto(qdir + "/rifiutato.zrv"));
      auto salvata = std::make_unique<DatiProva>();
      ASSERT_TRUE(LoadSaveFile::LeggiDatiProva(r, *salvata));
      EXPECT_EQ(salvata->Luci[LuceAspirazione].AltezzaEffettiva, 0.0f)
          << "the file holds no window from the refused timing";
    }
    LUCI::ApriProva(d2, n2);
    ASSERT_EQ(LoadSaveFile::PercorsoProva[1], dir + "/rifiutato.zrv") << "opened again";
    EXPECT_EQ(asp.AltezzaEffettiva, 0.0f) << "the reopening takes no window from it either";

    // Corrected on the timing page: 180 typed over the 5 it shows, then Next (the distances
    // page that follows is closed), or OK and the page's Close.
    std::vector<ShellTest::Guida::Passo> passi{
        {"FRMDISTR", [conOk](QWidget* w) {
           auto* p = static_cast<FRMDISTR*>(w);
           // The page fills its boxes once shown: the stored 5 first.
           ASSERT_TRUE(
               QTest::qWaitFor([p] { return p->TxtDati[13]->text() == QStringLiteral("5.0"); }, TestSupport::Attesa()))
               << p->TxtDati[13]->text().toStdString();
           Digita(p->TxtDati[13], "180");
           if (conOk) {
             ShellTest::Clicca(p->CmdOK);
             ShellTest::Clicca(p->CmdChiudi);
           } else {
             ShellTest::Clicca(p->CmdNext);
           }
         }}};
    if (!conOk) passi.push_back({"AREE_DISPOLUCI", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }});
    ShellTest::Guida guida(std::move(passi));
    msg.Clear();
    f.InserimentoItem[8]->trigger();
    ASSERT_TRUE(guida.Finita()) << "the corrected timing stored";
    EXPECT_EQ(asp.AngoloMassimaApertura, 180.0f);

    EXPECT_EQ(asp.AltezzaSpazzata, attesa.AltezzaSpazzata);
    EXPECT_EQ(asp.AltezzaEffettiva, attesa.AltezzaEffettiva) << "the intake's window is the file holding 180's";
    EXPECT_EQ(asp.AreaAlPMI, attesa.AreaAlPMI) << "its greatest area";
    EXPECT_TRUE(AreeGruppo(7) == areeAttese) << "its area law";
    const std::vector<float> potenze = PotenzeDellaProva();
    ASSERT_EQ(potenze.size(), potenzeAttese.size()) << "the corrected engine runs over the same range";
    // Both curves, for the record of the comparison.
    std::printf("rpm, CV corrected on the timing page, CV of the file holding 180, difference %%\n");
    for (size_t i = 0; i < potenze.size(); ++i) {
      EXPECT_NEAR(potenze[i], potenzeAttese[i], 0.005f * std::fabs(potenzeAttese[i]))
          << "speed point " << i << ": " << potenze[i] << " CV against " << potenzeAttese[i];
      std::printf("%.0f, %.3f, %.3f, %.3f\n",
                  Generale::RegimePrestazioni[Generale::IndiceProva(static_cast<int>(i), 1)], potenze[i],
                  potenzeAttese[i], 100.0 * (potenze[i] - potenzeAttese[i]) / potenzeAttese[i]);
    }
  }
}

// The valve's distance from the crankshaft is read with the rotary-valve page's range,
// 5 to 100 mm, its ends included: a file holding another is refused, saying why.
TEST_F(ImportOlder, TheValveDistanceIsReadWithinTheRotaryValvePagesRange) {
  struct Caso {
    float distanza;
    bool letto;
  };
  for (const Caso c : {Caso{5, true}, Caso{100, true}, Caso{22, true}, Caso{4.99f, false}, Caso{100.01f, false},
                       Caso{0, false}, Caso{-10, false}, Caso{1e30f, false}}) {
    SCOPED_TRACE(c.distanza);
    FileVecchio f = MotoreValvola(0);
    f.g[7].valvolaValore = c.distanza;
    LUCI::FileVersionePrecedente letto;
    std::string errore;
    EXPECT_EQ(LUCI::LeggiVersionePrecedente(f.Testo(), letto, errore), c.letto) << errore;
    EXPECT_EQ(letto.DistanzaValvolaRifiutata, !c.letto);
    if (c.letto) EXPECT_EQ(letto.DistanzaAsseValvola, c.distanza);
    else EXPECT_NE(errore.find("rotary-valve distance out of range"), std::string::npos) << errore;
  }
}

// An older rotary-valve file whose valve lies 1e30 mm from the crankshaft, opened through
// File > Open in a fresh program: refused with the message naming the rotary-valve page's
// distance as the file holds it and the range that page takes; nothing loaded changes.
TEST_F(ImportFromTheMenu, AValveDistanceThePageRefusesIsNamedAndNothingIsImported) {
  FileVecchio vecchio = MotoreValvolaChiusa();
  vecchio.g[7].valvolaValore = 1e30f;
  ASSERT_TRUE(TestSupport::ScriviFile(qdir + "/lontana.zrp", QByteArray::fromStdString(vecchio.Testo())));
  FRMMENU f;
  f.show();
  const QByteArray prima = Record(Generale::Prove[1]);
  msg.Clear();
  ApriDalMenu(f, QStringLiteral("lontana.zrp"));
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Importato, 0) << "not imported";
  EXPECT_TRUE(Record(Generale::Prove[1]) == prima) << "the test loaded before is as it was";
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].style, Platform::vbCritical);
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(dir + "/lontana.zrp"));
  // Where the reading stopped and why, then the value as the page names it.
  const std::string& detto = msg.Shown()[0].prompt;
  EXPECT_TRUE(detto.starts_with(LOADTXT2::Testo(LOADTXT2::MsgBox, 122) + " value ")) << detto;
  EXPECT_TRUE(detto.ends_with(": rotary-valve distance out of range.\n\nROTARY-VALVE PORT: " +
                              LOADTXT2::Testo(LOADTXT2::ValvolaRotante, 4) + ": 1000000015047470000000000000000.0 mm (" +
                              LOADTXT2::Testo(LOADTXT2::MsgBox, 18) + ": [5.0; 100.0] mm)"))
      << detto;
}

// An older rotary-valve file imported through File > Open over the piston-port engine,
// whose intake group holds no valve opening: the import says it takes the file's, 140
// degrees before TDC; the intake page, opened from the input menu, shows it, and Next
// stores it, so that the run opens the valve when the file's valve opens.
TEST_F(ImportFromTheMenu, ARotaryValveImportedOverAPistonPortEngineOpensAtTheFilesOpening) {
  ShellTest::ApriMotore(0);
  ASSERT_EQ(Generale::Prove[1].Alimentazione.AnticipoValvolaRotante, 0.0f);
  FileVecchio vecchio = MotoreValvolaChiusa();
  ASSERT_EQ(vecchio.apertura, 140.0f);
  ASSERT_TRUE(TestSupport::ScriviFile(qdir + "/valvola.zrp", QByteArray::fromStdString(vecchio.Testo())));
  FRMMENU f;
  f.show();
  msg.Clear();
  ApriDalMenu(f, QStringLiteral("valvola.zrp"));
  ASSERT_EQ(Generale::Prove[1].Manovellismo.Importato, -1) << "imported";
  // One message, of what the import took; no value is left for the intake page to refuse.
  ASSERT_FALSE(msg.Shown().empty());
  EXPECT_EQ(msg.Shown().size(), 1u) << msg.Shown().back().prompt;
  const std::string riga =
      LOADTXT2::Testo(LOADTXT2::ValvolaRotante, 7) + " 140.0\xB0 " + LOADTXT2::Testo(LOADTXT2::Common, 27);
  EXPECT_EQ(msg.Shown()[0].style, Platform::vbInformation);
  EXPECT_NE(msg.Shown()[0].prompt.find("\n" + riga), std::string::npos) << msg.Shown()[0].prompt;

  std::string mostrata;
  ShellTest::Guida guida(
      {{"FRMINS_ALIMENTAZIONE",
        [&mostrata](QWidget* w) {
          Generale::CasellaNumerica* c = static_cast<FRMINS_ALIMENTAZIONE*>(w)->TxtDatiAlimentazione[4];
          EXPECT_TRUE(QTest::qWaitFor([c] { return c->isVisible() && !c->text().isEmpty(); }, TestSupport::Attesa()));
          mostrata = c->text().toStdString();
          ShellTest::Clicca(static_cast<FRMINS_ALIMENTAZIONE*>(w)->CmdNext);
        }},
       {"FRMINS_COMBUSTIONE", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}});
  f.InserimentoItem[12]->trigger();
  EXPECT_TRUE(guida.Finita()) << "Next went on to the combustion page";
  EXPECT_EQ(mostrata, "140.0") << "the intake page shows the imported valve's opening";
  EXPECT_EQ(Generale::Prove[1].Alimentazione.AnticipoValvolaRotante, 140.0f) << "and Next stores it";
  EXPECT_EQ(Generale::Prove[1].Alimentazione.AnticipoValvolaRotante,
            Generale::Prove[1].Luci[LuceAspirazione].AperturaValvolaRotante());
}
