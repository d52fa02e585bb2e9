// Report rows and port-area measures on worked numbers, with the shipped texts.
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "core/GeneraleUnita.h"
#include "ports/AreeLuci.h"
#include "ports/LuciTabelle.h"
#include "project/Prove.h"
#include "report/RigheReport.h"

using namespace RigheReport;
namespace L = LOADTXT2;

class ReportRows : public PrintFolder {
protected:
  // The unit table is rebuilt after the choice, so the values and row names that follow use the
  // new unit.
  static void Unita(int q, int16_t scelta) {
    Generale::SceltaUnita[size_t(q)] = scelta;
    Generale::CostruisciTabellaUnita();
  }
  // Each call fills a new set of texts, so no row carries over from an earlier call.
  Testi Valori(const DatiProva& p) {
    Testi v;
    RiempiValori(p, v);
    return v;
  }
};

TEST_F(ReportRows, MetricValues) {
  DatiProva p;
  p.Manovellismo.Alesaggio = 54;
  p.Manovellismo.RegimeStudio = 850;
  p.Manovellismo.Lambda = 0.25f;
  p.Manovellismo.Cilindrata = 124.7f;
  p.Lamelle.FrequenzaPropria = 345.6f;
  p.Scarico.AngoloCondottoScarico = 12;
  const Testi v = Valori(p);
  // Lengths and speeds show one decimal, and lambda shows two. The frequency 345.6 is rounded to a
  // whole 346. Row 88 repeats row 3's speed.
  EXPECT_EQ(v[0], "54.0");
  EXPECT_EQ(v[3], "850.0");
  EXPECT_EQ(v[88], "850.0");
  EXPECT_EQ(v[6], "0.25");
  EXPECT_EQ(v[37], "346");
  EXPECT_EQ(v[4], "124.7");
  EXPECT_EQ(v[38], "12.0");
  EXPECT_EQ(v[39], "-") << "its own zero, while row 38 shows the duct angle";
}

TEST_F(ReportRows, InchesScaleLengthsAndTheirNames) {
  Unita(Generale::UnitaLunghezza, 1);
  DatiProva p;
  p.Manovellismo.Corsa = 63.5f;
  p.Manovellismo.RegimeStudio = 9000;
  // Worked number: 63.5 mm / 25.4 = 2.5 in.
  EXPECT_EQ(Valori(p)[1], "2.5");
  EXPECT_EQ(Valori(p)[3], "9000.0") << "a speed takes no length factor";
  const Testi n = NomiRighe();
  // Length rows carry the inch label, and row 4, the displacement, does not.
  for (int r : {0, 1, 2, 7, 27, 40, 68, 70}) EXPECT_NE(n[size_t(r)].find("[in]:"), std::string::npos) << r;
  EXPECT_EQ(n[4].find("[in]"), std::string::npos);
}

TEST_F(ReportRows, ZeroRules) {
  DatiProva p; // nothing entered
  const Testi v = Valori(p);
  // A zero value shows as "-" in most rows, but rows 20 to 24 and row 87 print 0.0.
  EXPECT_EQ(v[3], "-");
  EXPECT_EQ(v[88], "-");
  for (int r = 20; r <= 24; ++r) EXPECT_EQ(v[size_t(r)], "0.0") << r;
  EXPECT_EQ(v[87], "0.0");
  for (int r : {0, 1, 2, 4, 5, 6, 7, 19, 25, 26, 37, 38, 42, 58, 59, 69}) EXPECT_EQ(v[size_t(r)], "-") << r;
}

TEST_F(ReportRows, SpecialRows) {
  DatiProva p;
  struct M {
    const char* code;
    std::string shown;
  } materials[] = {{"A", L::Testo(L::FrmLamelle, 5)},
                   {"C", L::Testo(L::FrmLamelle, 6)},
                   {"V", L::Testo(L::FrmLamelle, 7)},
                   {"", "-"},
                   {"X", "-"}};
  // Codes A, C and V map to FrmLamelle texts 5, 6 and 7. An empty or unknown code shows "-".
  for (const M& m : materials) {
    p.Lamelle.Materiale = m.code;
    EXPECT_EQ(Valori(p)[26], m.shown) << m.code;
  }
  p.Lamelle.RaggioStop = 30;
  p.Lamelle.AltezzaStop = 8;
  // The stop radius and height show only while PresenzaStop is non-zero; the stored values stay
  // the same.
  p.Lamelle.PresenzaStop = 0;
  EXPECT_EQ(Valori(p)[35], "-");
  EXPECT_EQ(Valori(p)[36], "-");
  p.Lamelle.PresenzaStop = -1;
  EXPECT_EQ(Valori(p)[35], "30.0");
  EXPECT_EQ(Valori(p)[36], "8.0");

  p.Scarico.DiametriConvergente = {0, 60, 41.5f, 0, 0};
  struct N {
    int16_t n;
    std::string row70;
  } partitions[] = {{2, "41.5"}, {1, "60.0"}, {3, "-"}, {0, "-"}, {7, "-"}, {-1, "-"}};
  // Row 70 takes DiametriConvergente[n]: n 2 gives 41.5 and n 1 gives 60. For n 3 and 0 the
  // diameter is zero, and 7 and −1 lie outside the five entries; all of these show "-".
  for (const N& c : partitions) {
    p.Scarico.PartizioniConvergente = c.n;
    const Testi v = Valori(p);
    EXPECT_EQ(v[70], c.row70) << c.n;
    if (c.n == 2) {
      // With two partitions, row 70 matches row 63.
      EXPECT_EQ(v[70], v[63]);
    }
  }
}

TEST_F(ReportRows, Names) {
  const Testi n = NomiRighe();
  EXPECT_EQ(n[0], L::Testo(L::FrmMANOV, 3) + " [mm]:");
  EXPECT_EQ(n[9].substr(n[9].size() - 4), "[\xB0]:");
  EXPECT_EQ(n[87], L::Testo(L::Quantity, 8) + " [CC]");
  EXPECT_EQ(n[44], "Diameter of the divergent cone 1\xB0 stage [mm]:");
  EXPECT_EQ(n[109], "BLOWDOWN");
  for (int r = 0; r <= 110; ++r) {
    // Rows 71 to 86 and 89 to 99 are skipped. Every other name must be non-empty and contain none
    // of these markers.
    if ((r >= 71 && r <= 86) || (r >= 89 && r <= 99)) continue;
    EXPECT_FALSE(n[size_t(r)].empty()) << r;
    for (const char* placeholder : {"(Frm", "(Common", "(Unita", "(Lettore", "(Quantity", "(Etichette", "(Diagramma"})
      EXPECT_EQ(n[size_t(r)].find(placeholder), std::string::npos) << r << ": " << n[size_t(r)];
  }
  for (int s = 0; s < NumeroSchede; ++s) EXPECT_FALSE(TitoloScheda(s).empty()) << s;
}

TEST_F(ReportRows, TabsFollowTheirFlags) {
  DatiProva p;
  // A fresh test enables no tab.
  for (int s = 0; s < NumeroSchede; ++s) EXPECT_FALSE(SchedaAbilitata(p, s)) << s;
  p.Lamelle.Inserito = -1;
  // The reed tab follows AspirazioneLamellare, not Lamelle.Inserito.
  EXPECT_FALSE(SchedaAbilitata(p, SchedaLamelle)) << "the reed page's own flag plays no part";
  p.Lamelle.AspirazioneLamellare = -1;
  p.Manovellismo.Inserito = 1;
  p.Scarico.Inserito = -1;
  EXPECT_TRUE(SchedaAbilitata(p, SchedaLamelle));
  EXPECT_TRUE(SchedaAbilitata(p, SchedaManovellismo)) << "any non-zero flag";
  EXPECT_TRUE(SchedaAbilitata(p, SchedaScarico));
  EXPECT_FALSE(SchedaAbilitata(p, SchedaLuci));
}

class PortMeasures : public ReportRows {
protected:
  // Names are rebuilt on every call, so unit changes made through Unita appear. The returned view
  // is kept for checks on title and columns.
  Testi Show(int m, const DatiProva& p, const Blowdown& b, double V = 125, double N = 10000) {
    nomi_ = NomiRighe();
    Testi v;
    vista_ = MostraMisura(m, p, b, V, N, nomi_, v);
    return v;
  }
  // The blowdown figures used below: S 400, T 440, M1 30, M2 10 (M1 + M2 = 40, as row 109 shows).
  const Blowdown b_{400, 440, 30, 10};
  Testi nomi_;
  VistaMisura vista_;
};

TEST_F(PortMeasures, BlowdownFigures) {
  DatiProva p;
  struct C {
    int m;
    double V, N;
    const char* row98;
  } cases[] = {{MisuraAreaAngolo, 125, 10000, "400.0"},    {MisuraAreaAngoloSpecifica, 125, 10000, "3.2"},
               {MisuraAreaTempo, 125, 10000, "0.0067"},    {MisuraAreaTempoSpecifica, 125, 10000, "0.05"},
               {MisuraAreaAngoloSpecifica, 0, 10000, "-"}, {MisuraAreaTempo, 125, 0, "-"},
               {MisuraAreaTempoSpecifica, 0, 10000, "-"},  {MisuraAreaTempoSpecifica, 125, 0, "-"}};
  // Worked numbers for row 98. The area-angle is (440 − 400) / 4 degrees × (30 + 10) = 400.
  // Dividing by V gives 400 / 125 = 3.2. The area-time is 400 / (6 × 10000) ≈ 0.0067. A zero V or
  // N gives "-" for each measure that needs it.
  for (const C& c : cases) EXPECT_EQ(Show(c.m, p, b_, c.V, c.N)[98], c.row98) << c.m << " V " << c.V << " N " << c.N;
  Unita(Generale::UnitaAngoloArea, 1);
  EXPECT_EQ(Show(MisuraAreaAngolo, p, b_)[98], "0.62");
  EXPECT_NE(nomi_[98].find(Generale::EtichettaUnita[Generale::UnitaAngoloArea] + ":"), std::string::npos);
}

TEST_F(PortMeasures, TotalsAndAbsentPorts) {
  DatiProva p;
  // The main exhaust and the first transfer are not marked present, yet they count. Row 97 is 350,
  // and row 99 is 200 + 100 + 50 = 350.
  for (int k : {LuceTravaso2, LuceBoost, LuceAspirazione, LuceAspirazioneProlungata}) p.Luci[size_t(k)].Presente = -1;
  p.Luci[LuceScaricoPrincipale].AreaAlPMI = 350;
  p.Luci[LuceTravaso1].AreaAlPMI = 200;
  p.Luci[LuceTravaso2].AreaAlPMI = 100;
  p.Luci[LuceBoost].AreaAlPMI = 50;
  p.Luci[LuceAspirazione].AreaAlPMI = 900;
  p.Luci[LuceAspirazioneProlungata].AreaAlPMI = 80;
  p.Luci[LuceScaricoPrincipale].AreaScaricoTravasi = 123.5f;
  Testi v = Show(MisuraAreaMassima, p, b_);
  EXPECT_EQ(v[90], "-") << "no auxiliary exhausts";
  EXPECT_EQ(v[97], "350.0") << "the exhaust total is the main exhaust";
  EXPECT_EQ(v[99], "350.0") << "transfers and boost, no intake";
  EXPECT_EQ(v[95], "900.0");
  EXPECT_EQ(v[96], "80.0");
  EXPECT_EQ(v[98], "123.5");
  p.Luci[LuceScaricoAusiliario].AreaAlPMI = 120;
  EXPECT_EQ(Show(MisuraAreaMassima, p, b_)[97], "350.0") << "figures of auxiliary exhausts the cylinder lacks";
  p.Luci[LuceScaricoAusiliario].Presente = -1;
  // With the auxiliary exhaust present, the total becomes 350 + 120 = 470.
  EXPECT_EQ(Show(MisuraAreaMassima, p, b_)[97], "470.0");
  EXPECT_EQ(vista_.Titolo, "MAXIMUM AREA");
  EXPECT_FALSE(vista_.SecondaColonna);
  EXPECT_EQ(nomi_[89], nomi_[100] + " " + Generale::EtichettaUnita[Generale::UnitaSuperficie] + ":");
  // In every measure, an empty test shows "-" for auxiliary exhausts.
  for (int m = 0; m < NumeroMisure; ++m) {
    DatiProva q;
    EXPECT_EQ(Show(m, q, b_)[90], "-") << m;
  }

  // Ports removed after their figures were computed: no figure, in no total, in any
  // measure; the intake record stays as the rotary valve.
  for (int k : {LuceTravaso2, LuceBoost, LuceAspirazione, LuceAspirazioneProlungata}) {
    DatiLuce& l = p.Luci[size_t(k)];
    l.Presente = 0;
    l.AreaMediaApertura = l.AreaAngolo = l.AreaAngoloSpecifica = l.AreaTempo = l.AreaTempoSpecifica = 7;
  }
  p.Luci[LuceAspirazione].ValvolaRotante = -1;
  for (int m = 0; m < NumeroMisure; ++m) {
    v = Show(m, p, b_);
    // The mean measure's area column is 11 rows further on, so the same ports are checked there.
    const size_t riga = m == MisuraAreaMedia ? 11 : 0;
    for (int r : {92, 94, 96}) EXPECT_EQ(v[size_t(r) + riga], "-") << "measure " << m << " row " << r;
    EXPECT_NE(v[95 + riga], "-") << "the rotary valve, measure " << m;
    EXPECT_EQ(v[99 + riga], v[91 + riga]) << "the transfer total is the main pair's, measure " << m;
  }
}

TEST_F(PortMeasures, MeanView) {
  DatiProva p;
  p.Luci[LuceTravaso1].AreaAlPMI = 400;
  p.Luci[LuceTravaso1].AreaMediaApertura = 240;
  p.Luci[LuceTravaso2].Presente = -1;
  p.Luci[LuceTravaso2].AreaMediaApertura = 50; // maximum 0
  Testi v = Show(MisuraAreaMedia, p, b_);
  EXPECT_TRUE(vista_.SecondaColonna);
  EXPECT_EQ(v[91 + 11], "240.0");
  // Worked number: row 91 is mean / maximum, 240 / 400 = 0.6. The second transfer's maximum is 0,
  // so its ratio shows "-" while its mean of 50 still shows in the second column.
  EXPECT_EQ(v[91], "0.6");
  EXPECT_EQ(v[92], "-") << "maximum 0";
  EXPECT_EQ(v[92 + 11], "50.0");
  EXPECT_EQ(v[98], "-") << "no exhaust area at transfer opening";
  EXPECT_EQ(v[109], "40.0") << "M1 + M2";
  p.Luci[LuceScaricoPrincipale].AreaScaricoTravasi = 80;
  EXPECT_EQ(Show(MisuraAreaMedia, p, b_)[98], "0.5");
  EXPECT_EQ(IntestazioneRapporto(), LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 87));
}

TEST_F(PortMeasures, BlowdownOfEachLoadedTest) {
  // Two tests with their own area laws: main exhaust opens at step 400 (test 1) or 380
  // (test 2), the first transfer at 440; the areas grow by 1 mm2 a step.
  for (int16_t t = 1; t <= 2; ++t) {
    DatiProva& p = Generale::Prove[size_t(t)];
    p = DatiProva{};
    p.Luci[LuceScaricoPrincipale].Presente = -1;
    p.Luci[LuceTravaso1].Presente = -1;
    const int apre = t == 1 ? 400 : 380;
    // At each step s, the main exhaust (group 1) has area s − apre between apre and 1440 − apre,
    // the first transfer (group 3) has 5 between 440 and 1000, and every other group is 0.
    for (int s = 0; s <= LUCI::UltimoPasso; ++s) {
      for (int g = 1; g <= 7; ++g) Generale::AreaLuciAngolo[Generale::IndiceLuci(s, g, t)] = 0;
      if (s > apre && s < 1440 - apre) Generale::AreaLuciAngolo[Generale::IndiceLuci(s, 1, t)] = float(s - apre);
      if (s > 440 && s < 1000) Generale::AreaLuciAngolo[Generale::IndiceLuci(s, 3, t)] = 5;
    }
  }
  const Blowdown b1 = BlowdownProva(1), b2 = BlowdownProva(2);
  EXPECT_EQ(b1.S, 400);
  EXPECT_EQ(b1.T, 440);
  // M1 is the mean main-exhaust area from S to T. For test 1 that is 1 + … + 40 over 40 = 20.5,
  // and for test 2, 1 + … + 60 over 60 = 30.5. S is each test's own opening step.
  EXPECT_NEAR(b1.M1, (40.0 * 41 / 2) / 40, 1e-4);
  EXPECT_EQ(b2.S, 380);
  EXPECT_NEAR(b2.M1, (60.0 * 61 / 2) / 60, 1e-4);
  EXPECT_EQ(b1.M2, 0);
  DatiProva& p1 = Generale::Prove[1];
  const Testi v1 = Show(MisuraAreaAngolo, p1, b1);
  const Testi v2 = Show(MisuraAreaAngolo, Generale::Prove[2], b2);
  EXPECT_EQ(v1[98], "205.0"); // 10 degrees x 20.5 mm2
  EXPECT_EQ(v2[98], "457.5"); // 15 degrees x 30.5 mm2
}
