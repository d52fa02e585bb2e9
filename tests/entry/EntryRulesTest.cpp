// Rules of the engine data pages, checked without their windows.
#include <gtest/gtest.h>

#include "EntryTestSupport.h"
#include "IntervalliTest.h"
#include "entry/RegoleDati.h"

using namespace Entry;
using EntryTest::Messaggio;

namespace {

class EntryRules : public ::testing::Test {
protected:
  void SetUp() override { EntryTest::AzzeraStato(); }
};

template <class G> std::string Rifiutato(const Esito<G>& e) {
  return std::holds_alternative<Rifiuto>(e) ? std::get<Rifiuto>(e).messaggio : std::string("(passed)");
}
template <class G> bool Passa(const Esito<G>& e) { return std::holds_alternative<G>(e); }

// ---------------------------------------------------------------- crank

TEST_F(EntryRules, CrankRulesInOrderAndAtTheirBounds) {
  // Each refusal gives the range the box's hint shows for the boxes it follows.
  const std::string alesaggio = Messaggio("[FRMMANOV] 3", "[30.0; 100.0] mm");
  const std::string corsa = Messaggio("[FRMMANOV] 4", "[0.01; 108.0] mm");
  const std::string regime = Messaggio("[FRMMANOV] 24", "[100; 22999] RPM");
  auto biella = [](const char* ammesso) { return Messaggio("[FRMMANOV] 5", ammesso); };
  struct Caso {
    std::array<Lettura, 4> t;
    std::string atteso; // empty: passes
  } casi[] = {
      {{"54", "54", "110", "14000"}, ""},
      {{"30", "54", "110", "14000"}, ""},
      {{"100", "54", "110", "14000"}, ""},
      {{"29.99", "54", "110", "14000"}, alesaggio},
      {{"100.01", "54", "110", "14000"}, alesaggio},
      {{"", "54", "110", "14000"}, alesaggio},
      {{"54", "108", "200", "14000"}, ""},
      {{"54", "108.01", "200", "14000"}, corsa},
      {{"54", "-1", "110", "14000"}, corsa},
      // 1.2 x 50 in single precision lies just above 60, the end it stands for: 60 passes.
      {{"54", "50", "60", "14000"}, ""},
      {{"54", "50", "59.99", "14000"}, biella("[60.0; 175.0] mm")},
      {{"54", "40", "140.1", "14000"}, biella("[48.0; 140.0] mm")},
      {{"54", "54", "110", "99.4"}, regime},
      {{"54", "54", "110", "99.5"}, ""},
      {{"54", "54", "110", "22999"}, ""},
      {{"54", "54", "110", "23000"}, regime},
      {{"54", "54", "110", "9999999"}, regime}, // beyond 16 bits: refused, not undefined
      {{"29", "0", "0", "0"}, alesaggio},       // only the first failure is reported
  };
  for (const auto& c : casi) {
    const auto e = ControllaManovellismo(c.t, 1);
    const std::string caso = c.t[0].testo + " " + c.t[1].testo + " " + c.t[2].testo + " " + c.t[3].testo;
    if (c.atteso.empty()) EXPECT_TRUE(Passa(e)) << caso;
    else EXPECT_EQ(Rifiutato(e), c.atteso) << caso;
  }
  const auto v = std::get<ValoriManovellismo>(ControllaManovellismo({"54", "54", "110", "99.5"}, 1));
  EXPECT_EQ(v.RegimeStudio, 100);
}

TEST_F(EntryRules, CrankInInchesStoresMillimetresAndLimitsFollowTheBoxes) {
  EntryTest::Unita(1);
  const float f = Generale::FattoreUnita[Generale::UnitaLunghezza];
  const auto v = std::get<ValoriManovellismo>(ControllaManovellismo({"2", "2", "4.33", "14000"}, f));
  EXPECT_NEAR(v.Alesaggio, 50.8, 1e-4);
  // The key filter takes up to the upper end the hint shows, in the box's unit.
  auto massimo = [f](int k, const std::array<Generale::Lettura, 4>& t) -> std::optional<double> {
    const auto a = AmbitoManovellismo(k, t, f);
    if (!a) return std::nullopt;
    return Generale::DigitabileDa(*a)->massimo;
  };
  EXPECT_FLOAT_EQ(*massimo(1, {"2", "", "", ""}), 4);
  EXPECT_FLOAT_EQ(*massimo(0, {"", "", "", ""}), 3.937f); // 100 mm, the last inch typed within it
  // A dependent box with nothing to depend on has no range, and is not filtered.
  EXPECT_EQ(massimo(1, {"", "", "", ""}), std::nullopt);
  EXPECT_EQ(*massimo(3, {"", "", "", ""}), 22999);
}

TEST_F(EntryRules, CrankRangeHints) {
  EXPECT_EQ(IntervalloManovellismo(0, {"54", "54", "110", ""}, 1), "[StatusBar] 26 [30.0; 100.0] mm");
  EXPECT_EQ(IntervalloManovellismo(1, {"", "54", "110", ""}, 1), "[MsgBox] 25");
  EXPECT_EQ(IntervalloManovellismo(2, {"54", "0", "110", ""}, 1), "[MsgBox] 26");
  EXPECT_EQ(IntervalloManovellismo(2, {"54", "50", "110", ""}, 1), "[StatusBar] 26 [60.0; 175.0] mm")
      << "1.2 x 50 in single precision lies just above 60, the end it stands for";
  EXPECT_EQ(IntervalloManovellismo(3, {"", "", "", ""}, 1), "[StatusBar] 26 [100; 22999] RPM");
  EXPECT_EQ(IntervalloManovellismo(4, {"", "", "", ""}, 1), "");
}

// ---------------------------------------------------------------- reed pack

struct Lamelle {
  std::array<Lettura, 11> t{"4", "4", "17", "0.25", "15", "30", "0.5", "32", "30", "7", "60"};
  SceltaLamelle scelta;
  LimitiLamelle Limiti() const {
    return CalcolaLimitiLamelle(Numero(t[4].testo), Numero(t[5].testo), Numero(t[7].testo), Numero(t[10].testo),
                                scelta.stop, Intero16(t[0].testo).value_or(0), Intero16(t[1].testo).value_or(0),
                                Numero(t[2].testo));
  }
  Esito<DatiLamelle> Controlla() const { return ControllaLamelle(t, scelta, Limiti(), 1, DatiLamelle{}); }
};

TEST_F(EntryRules, ReedDefaultsPassAndAreStored) {
  Lamelle l;
  const auto e = l.Controlla();
  ASSERT_TRUE(Passa(e)) << Rifiutato(e);
  const auto& d = std::get<DatiLamelle>(e);
  EXPECT_EQ(d.AspirazioneLamellare, -1);
  EXPECT_EQ(d.PresenzaStop, -1);
  EXPECT_EQ(d.Materiale, "A");
  EXPECT_EQ(d.NumeroPetali, 4);
  EXPECT_FLOAT_EQ(d.Spessore, 0.25f);
  EXPECT_FLOAT_EQ(d.AltezzaStop, 7);
  EXPECT_FLOAT_EQ(d.RaggioStop, 60);
}

TEST_F(EntryRules, ReedComposedMessages) {
  Lamelle a;
  a.t[1] = "6";
  EXPECT_EQ(Rifiutato(a.Controlla()), "[MsgBox] 1: [FRMLAMELLE] 9. [MsgBox] 17: [FRMLAMELLE] 22([FrmLamelle] 9 / "
                                      "[FrmLamelle] 8) <> 0. [MsgBox] 2");
  a.t[0] = "3";
  // 3 petals and 6 ports pass step 3 and fail the next composed rule.
  EXPECT_EQ(Rifiutato(a.Controlla()).rfind("[MsgBox] 1: [FRMLAMELLE] 12.", 0), 0u);

  Lamelle b;
  b.t[4] = "17";
  EXPECT_EQ(Rifiutato(b.Controlla()), "[MsgBox] 1: [FRMLAMELLE] 12. [MsgBox] 17: ([FrmLamelle] 12 x [FrmLamelle] 9) "
                                      "< ([FrmLamelle] 10 x [FrmLamelle] 8). [MsgBox] 2");
  b.t[4] = "16.9";
  EXPECT_TRUE(Passa(b.Controlla()));

  // The port length (box 5) and the free length (box 7) each answer two rules: their own
  // range and one tying them to other boxes (shorter than the free length; from half to
  // three times the petal width a port has). Refusal, hint and key filter give the range
  // both leave. A free length no longer than the least port leaves the port length none:
  // refusal and hint say so, naming the free length, and the keys take anything. Where the
  // petals leave the free length no length within its own range, the refusal names their
  // rule and the hint keeps the box's own range.
  struct Caso {
    std::vector<std::pair<int, const char*>> testi;
    bool stop;
    int casella;
    std::string rifiuto; // empty: passes
    std::string intervallo;
    float massimo; // -1: the keys take anything
  } casi[] = {
      {{{5, "32"}}, true, 5, Messaggio("[FRMLAMELLE] 13", "[1.0; 31.99] mm"), "[1.0; 31.99] mm", 31.99f},
      {{{5, "46"}}, true, 5, Messaggio("[FRMLAMELLE] 13", "[1.0; 31.99] mm"), "[1.0; 31.99] mm", 31.99f},
      {{{5, "1"}, {7, "0.5"}},
       true,
       5,
       Messaggio("[FRMLAMELLE] 13", "[MsgBox] 104 [MsgBox] 105 [FrmLamelle] 15 = 0.5 mm"),
       "[MsgBox] 104 [MsgBox] 105 [FrmLamelle] 15 = 0.5 mm",
       -1},
      {{{5, "1"}, {7, ""}},
       true,
       5,
       Messaggio("[FRMLAMELLE] 13", "[MsgBox] 104 [MsgBox] 105 [FrmLamelle] 15 = 0 mm"),
       "[MsgBox] 104 [MsgBox] 105 [FrmLamelle] 15 = 0 mm",
       -1},
      {{{5, "5"}, {7, "8"}}, true, 7, Messaggio("[FRMLAMELLE] 15", "[8.5; 45.0] mm"), "[8.5; 45.0] mm", 45},
      // A 7 mm stop does not fit so short a petal.
      {{{5, "5"}, {7, "8.5"}}, false, 7, "", "[8.5; 45.0] mm", 45},
      {{{5, "5"}, {7, "46"}}, false, 7, Messaggio("[FRMLAMELLE] 15", "[8.5; 45.0] mm"), "[8.5; 45.0] mm", 45},
      // Narrower petals: three times their width per port is below 45 mm.
      {{{2, "10"}, {4, "8"}, {5, "5"}, {7, "30.01"}},
       false,
       7,
       Messaggio("[FRMLAMELLE] 15", "[5.0; 30.0] mm"),
       "[5.0; 30.0] mm",
       30},
      {{{2, "10"}, {4, "8"}, {5, "5"}, {7, "30"}}, false, 7, "", "[5.0; 30.0] mm", 30},
  };
  for (const Caso& c : casi) {
    Lamelle l;
    l.scelta.stop = c.stop;
    std::string caso;
    for (const auto& [k, testo] : c.testi) {
      l.t[static_cast<size_t>(k)] = testo;
      caso += std::to_string(k) + "=" + testo + " ";
    }
    SCOPED_TRACE(caso);
    if (c.rifiuto.empty()) EXPECT_TRUE(Passa(l.Controlla())) << Rifiutato(l.Controlla());
    else EXPECT_EQ(Rifiutato(l.Controlla()), c.rifiuto);
    EXPECT_EQ(IntervalloLamelle(c.casella, "A", l.Limiti(), 1), "[StatusBar] 26 " + c.intervallo);
    const auto tasti = Generale::DigitabileDa(AmbitoLamelle(c.casella, "A", l.Limiti(), 1));
    EXPECT_FLOAT_EQ(tasti ? float(tasti->massimo) : -1.0f, c.massimo);
  }
}

// A value out of its box's range is refused with that range, the one the box's hint gives.
TEST_F(EntryRules, ReedSimpleRules) {
  auto Fuori = [](const std::string& nome, const std::string& intervallo) {
    return "[MsgBox] 1: " + nome + ". [MsgBox] 18: " + intervallo + ". [MsgBox] 2";
  };
  struct Caso {
    int box;
    std::string testo, materiale, atteso;
  } casi[] = {
      {3, "0.3", "A", ""},
      {3, "0.31", "A", Fuori("[FRMLAMELLE] 11", "[0.1; 0.3] mm")},
      {3, "0.25", "C", ""},
      {3, "0.19", "V", Fuori("[FRMLAMELLE] 11", "[0.2; 0.6] mm")},
      {6, "7.5", "A", ""},
      {6, "7.6", "A", Fuori("[FRMLAMELLE] 14", "[0.0; 7.5] mm")}, // the radius's range follows the port
      {0, "1", "A", Fuori("[FRMLAMELLE] 8", "[2; 8]")},
      {0, "70000", "A", Fuori("[FRMLAMELLE] 8", "[2; 8]")},
      {1, "9", "A", Fuori("[FRMLAMELLE] 9", "[2; 8]")},
      {8, "50.01", "A", Fuori("[FRMLAMELLE] 16", "[0.01; 50.0] \xB0")},
      {9, "6.6", "A", Fuori("[FRMLAMELLE] 24", "[6.61; 10.2] mm")}, // lower limit itself fails
      {9, "6.7", "A", ""},
      {9, "10.2", "A", ""},
      {9, "10.3", "A", Fuori("[FRMLAMELLE] 24", "[6.61; 10.2] mm")},
  };
  for (const auto& c : casi) {
    Lamelle l;
    l.t[static_cast<size_t>(c.box)] = c.testo;
    l.scelta.materiale = c.materiale;
    const auto e = l.Controlla();
    if (c.atteso.empty()) EXPECT_TRUE(Passa(e)) << c.box << " " << c.testo << ": " << Rifiutato(e);
    else EXPECT_EQ(Rifiutato(e), c.atteso) << c.box << " " << c.testo;
  }
}

TEST_F(EntryRules, ReedStopLimitsFollowFreeLengthAndRadius) {
  auto l = LimitiAltezzaStop(32, 60);
  ASSERT_TRUE(l);
  EXPECT_FLOAT_EQ(l->first, 6.6f);
  EXPECT_FLOAT_EQ(l->second, 10.2f);
  l = LimitiAltezzaStop(40, 60);
  ASSERT_TRUE(l);
  EXPECT_FLOAT_EQ(l->first, 10.3f);
  EXPECT_FLOAT_EQ(l->second, 15.7f);
  // With free length 40 a stop of 12 passes (the stale limits of length 32 refused it).
  Lamelle s;
  s.t[7] = "40";
  s.t[9] = "12";
  EXPECT_TRUE(Passa(s.Controlla())) << Rifiutato(s.Controlla());
  // A stop radius smaller than half the chord has no limits: they stay as they were.
  EXPECT_FALSE(LimitiAltezzaStop(32, 0.5f));
  // The free length emptied leaves the lift no range: its hint names the free length.
  s.t[7] = "";
  EXPECT_EQ(IntervalloLamelle(9, "A", s.Limiti(), 1),
            "[StatusBar] 26 [MsgBox] 104 [MsgBox] 105 [FrmLamelle] 15 = 0 mm");
  s.t[7] = "40";
  EXPECT_EQ(IntervalloLamelle(9, "A", s.Limiti(), 1).find("[FrmLamelle] 15"), std::string::npos);
}

TEST_F(EntryRules, ReedWithoutStopOrWithoutReed) {
  Lamelle l;
  l.scelta.stop = false;
  l.t[9] = "999";
  const auto d = std::get<DatiLamelle>(l.Controlla());
  EXPECT_EQ(d.PresenzaStop, 0);
  EXPECT_EQ(d.AltezzaStop, 0);
  EXPECT_EQ(d.RaggioStop, 0);

  DatiLamelle attuali;
  attuali.NumeroPetali = 6;
  attuali.AspirazioneLamellare = -1;
  attuali.PresenzaStop = -1;
  Lamelle no;
  no.scelta.lamellare = false;
  no.t[0] = "garbage";
  const auto e = ControllaLamelle(no.t, no.scelta, no.Limiti(), 1, attuali);
  ASSERT_TRUE(Passa(e));
  const auto& n = std::get<DatiLamelle>(e);
  EXPECT_EQ(n.AspirazioneLamellare, 0);
  EXPECT_EQ(n.PresenzaStop, 0);
  EXPECT_EQ(n.NumeroPetali, 6);
}

// ---------------------------------------------------------------- intake and transfer ducts

struct Alimentazione {
  DatiProva p;
  TestiAlimentazione t;
  Alimentazione() {
    p.Luci[LuceTravaso1].Presente = -1;
    p.Luci[LuceTravaso1].Larghezza = 20;
    p.Alimentazione.NumeroTravasi = NumeroTravasi(p);
    t.dati = {"32", "180", "15", "520", "15"};
    t.lunghezzaTravasi = "70";
    t.larghezze = {"18", "-2", "-2"};
    t.angoli = {"2", "2", "2", "2"};
  }
  Esito<DatiAlimentazione> Controlla(float cilindrata = 124.6e3f) {
    return ControllaAlimentazione(t, CalcolaLimitiAlimentazione(54, cilindrata, p), p, 1, 1);
  }
};

TEST_F(EntryRules, IntakeRanges) {
  // Each refusal gives the range the box's hint shows (a 54 mm bore, 124.6 cc).
  const std::string venturi = Messaggio("[FRMALIMENTAZIONE] 3 [FRMALIMENTAZIONE] 16", "[10.81; 48.59] mm");
  const std::string condotto = Messaggio("[FRMALIMENTAZIONE] 4 [COMMON] 20", "[15.01; 499.99] mm");
  const std::string angolo = Messaggio("[FRMALIMENTAZIONE] 5 [COMMON] 20 / [FRMALIMENTAZIONE] 10", "[0.0; 80.0] \xB0");
  const std::string carter = Messaggio("[FRMALIMENTAZIONE] 6", "[125.0; 1246.0] CC");
  struct Caso {
    int box;
    std::string testo, atteso;
  } casi[] = {
      {0, "10.8", venturi}, {0, "10.81", ""}, {0, "48.59", ""},     {0, "48.6", venturi},  {1, "15", condotto},
      {1, "500", condotto}, {1, "15.1", ""},  {2, "0", ""},         {2, "80", ""},         {2, "80.1", angolo},
      {3, "125", ""},       {3, "1246", ""},  {3, "124.9", carter}, {3, "1246.1", carter},
  };
  for (const auto& c : casi) {
    Alimentazione a;
    a.t.dati[static_cast<size_t>(c.box)] = c.testo;
    const auto e = a.Controlla();
    if (c.atteso.empty()) EXPECT_TRUE(Passa(e)) << c.box << " " << c.testo << ": " << Rifiutato(e);
    else EXPECT_EQ(Rifiutato(e), c.atteso) << c.box << " " << c.testo;
  }
  const auto l = CalcolaLimitiAlimentazione(54, 124.6e3f, DatiProva{});
  EXPECT_EQ(l.VolumeCarterMinimo, 125);
  EXPECT_EQ(l.VolumeCarterMassimo, 1246);
}

TEST_F(EntryRules, IntakeTransferPairsAndBoost) {
  Alimentazione a;
  a.p.Luci[LuceBoost].Presente = -1;
  a.p.Alimentazione.NumeroTravasi = NumeroTravasi(a.p);
  EXPECT_EQ(a.p.Alimentazione.NumeroTravasi, 4);
  // Pairs 2 and 3 do not exist: their -2 widths pass over; the boost angle is checked.
  EXPECT_TRUE(Passa(a.Controlla())) << Rifiutato(a.Controlla());
  a.t.angoli[3] = "0";
  EXPECT_EQ(
      Rifiutato(a.Controlla()),
      Messaggio("[FRMALIMENTAZIONE] 5 [FRMCONFLUCI] 6 [FRMCONFLUCI] 47 / [FRMALIMENTAZIONE] 10", "[0.01; 80.0] \xB0"));
  a.t.angoli[3] = "80";
  a.t.larghezze[1] = "7";
  a.t.angoli[1] = "33";
  const auto d = std::get<DatiAlimentazione>(a.Controlla());
  EXPECT_EQ(d.AngoloBoost, 80);
  EXPECT_EQ(d.LarghezzaTravasi[2], 7); // stored as typed though not checked
  EXPECT_EQ(d.AngoloTravasi[2], 33);

  Alimentazione b;
  b.p.Luci[LuceTravaso2].Presente = -1;
  b.p.Luci[LuceTravaso2].Larghezza = 12;
  b.p.Alimentazione.NumeroTravasi = NumeroTravasi(b.p);
  b.t.larghezze[1] = "12";
  EXPECT_TRUE(Passa(b.Controlla())) << Rifiutato(b.Controlla());
  b.t.larghezze[1] = "0.5";
  EXPECT_EQ(Rifiutato(b.Controlla()),
            Messaggio("[FRMALIMENTAZIONE] 7 [FRMCONFLUCI] 5 2 [DIAGRAMMADISTRIBUZIONE] 4", "[0.51; 12.0] mm"));
}

TEST_F(EntryRules, IntakeRotaryValveAndExtendedIntake) {
  Alimentazione a;
  a.p.Alimentazione.AnticipoValvolaRotante = 42;
  a.t.dati[4] = "0";
  EXPECT_EQ(std::get<DatiAlimentazione>(a.Controlla()).AnticipoValvolaRotante, 42) << "no valve: box 4 ignored";
  a.p.Luci[LuceAspirazione].ValvolaRotante = -1;
  EXPECT_EQ(Rifiutato(a.Controlla()), Messaggio("[FRMALIMENTAZIONE] 15", "[0.01; 200.0]"));
  a.t.dati[4] = "200";
  EXPECT_EQ(std::get<DatiAlimentazione>(a.Controlla()).AnticipoValvolaRotante, 200);

  Alimentazione b;
  b.p.Luci[LuceAspirazioneProlungata].Presente = -1;
  b.t.dati[2] = "25";
  const auto d = std::get<DatiAlimentazione>(b.Controlla());
  EXPECT_EQ(d.AngoloCondottoAspirazione, 25);
  EXPECT_EQ(d.AngoloCondottoAspirazioneBoost, 25);
}

// ---------------------------------------------------------------- combustion

TEST_F(EntryRules, CombustionRules) {
  const std::array<Lettura, 5> difetti{"8.46", "10.0", "13.0", "0.85", "44000.0"};
  const auto d = std::get<DatiCombustione>(ControllaCombustione(difetti, {}));
  EXPECT_FLOAT_EQ(d.RapportoCompressione, 8.46f);
  EXPECT_DOUBLE_EQ(d.PotereCalorifico, 44000);
  struct Caso {
    int box;
    std::string testo, atteso;
  } casi[] = {
      {0, "4", Messaggio("[FRMCOMBUSTIONE] 3 ([FRMCOMBUSTIONE] 8)", "[4.01; 14.99]")},
      {0, "15", Messaggio("[FRMCOMBUSTIONE] 3 ([FRMCOMBUSTIONE] 8)", "[4.01; 14.99]")},
      {0, "4.01", ""},
      {1, "-10", ""},
      {1, "40", ""},
      {1, "", ""},
      {1, "40.1", Messaggio("[FRMCOMBUSTIONE] 4 [COMMON] 27", "[-10.0; 40.0] \xB0")},
      {2, "16", ""},
      {2, "9.9", Messaggio("[FRMCOMBUSTIONE] 5", "[10.0; 16.0]")},
      {3, "0.7", ""},
      {3, "0.69", Messaggio("[FRMCOMBUSTIONE] 6", "[0.7; 1.0]")},
      {4, "50000", ""},
      {4, "29999", Messaggio("[FRMCOMBUSTIONE] 7", "[30000.0; 50000.0] kJ/kg")},
  };
  for (const auto& c : casi) {
    auto t = difetti;
    t[static_cast<size_t>(c.box)] = c.testo;
    const auto e = ControllaCombustione(t, {});
    if (c.atteso.empty()) EXPECT_TRUE(Passa(e)) << c.box << " " << c.testo << ": " << Rifiutato(e);
    else EXPECT_EQ(Rifiutato(e), c.atteso) << c.box << " " << c.testo;
  }
  EXPECT_EQ(IntervalloCombustione(3), "[StatusBar] 26 [0.7; 1.0] ");
  EXPECT_EQ(IntervalloCombustione(4), "[StatusBar] 26 [30000.0; 50000.0] kJ/kg");
}

TEST_F(EntryRules, AirFuelNeedle) {
  const double w = 4545, h = 4155;
  const auto su = PuntaIndicatore(w, h, 800, -90, 29.4f, 14.7f);
  EXPECT_EQ(su.cx, 2272); // 2272.5 to the even neighbour
  EXPECT_EQ(su.cy, 2078);
  EXPECT_EQ(su.x, su.cx);
  EXPECT_EQ(su.y, su.cy - 800);
  const auto destra = PuntaIndicatore(w, h, 800, -90, 29.4f, 7.35f);
  EXPECT_EQ(destra.x, su.cx + 800);
  EXPECT_EQ(destra.y, su.cy);
  const auto sinistra = PuntaIndicatore(w, h, 800, -90, 29.4f, 22.05f);
  EXPECT_EQ(sinistra.x, su.cx - 800);
  EXPECT_EQ(sinistra.y, su.cy);
}

// ---------------------------------------------------------------- exhaust pipe

struct Scarico {
  PaginaScarico pagina;
  DatiLuce scarico, travaso;
  Scarico() {
    scarico.Larghezza = 36;
    scarico.AngoloApertura = 84;
    travaso.Larghezza = 20;
    pagina.Carica(DatiScarico{}, scarico, travaso);
  }
  Esito<DatiScarico> Controlla() { return ControllaScarico(pagina.testi, pagina.limiti, 1, DatiScarico{}); }
};

TEST_F(EntryRules, ExhaustNewTestLoadsDefaultsAndLimits) {
  Scarico s;
  const auto& t = s.pagina.testi;
  EXPECT_EQ(t.dati, (std::array<Lettura, 6>{"5000.0", "84.0", "10000.0", "15.0", "2.0", "1.0"}));
  EXPECT_EQ(t.dIniziale, "30.0");
  EXPECT_EQ(t.dFinaleIniziale, "38.0");
  EXPECT_EQ(t.dDiv[1], "54.0");
  EXPECT_EQ(t.dDiv[2], "108.0");
  EXPECT_EQ(t.dConv[1], "22.0");
  EXPECT_EQ(s.pagina.coda, "22.0");
  EXPECT_FALSE(t.fasaturaVariabile);
  EXPECT_FLOAT_EQ(s.pagina.totale, 850);
  const auto& l = s.pagina.limiti;
  EXPECT_EQ(l.MinimoDiametroUscita, 30);
  EXPECT_EQ(l.MassimoDiametroUscita, 54);
  EXPECT_EQ(l.MinimoDiametroDivergente[2], 54);
  EXPECT_EQ(l.MassimoDiametroDivergente[2], 500);
  EXPECT_EQ(l.MinimoDiametroDivergente[1], 38);
  EXPECT_EQ(l.MassimoDiametroDivergente[1], 108);
  EXPECT_EQ(l.MinimoDiametroConvergente[1], 0);
  EXPECT_EQ(l.MassimoDiametroConvergente[1], 108);
  EXPECT_EQ(l.MinimoDiametroIngresso, 10);
  EXPECT_EQ(l.MassimoDiametroIngresso, 54);
  const auto e = s.Controlla();
  ASSERT_TRUE(Passa(e)) << Rifiutato(e);
  EXPECT_FLOAT_EQ(std::get<DatiScarico>(e).LunghezzaTotale, 850);
}

TEST_F(EntryRules, ExhaustRules) {
  const std::string fine = ". [MsgBox] 2";
  {
    Scarico s;
    s.pagina.testi.fasaturaVariabile = true;
    s.pagina.Imposta(CasellaScarico::Dati, 0, "999");
    EXPECT_EQ(Rifiutato(s.Controlla()), Messaggio("[FRMSCARICO] 3", "[1000; 20000] RPM"));
    s.pagina.Imposta(CasellaScarico::Dati, 0, "8000");
    s.pagina.Imposta(CasellaScarico::Dati, 2, "7999");
    EXPECT_EQ(Rifiutato(s.Controlla()), Messaggio("[FRMSCARICO] 5", "[8000; 20000] RPM"));
    s.pagina.Imposta(CasellaScarico::Dati, 0, "");
    // The maximum phase follows the box as it stands: emptied, it names no speed it held.
    EXPECT_EQ(s.pagina.limiti.MinimoRegimeFaseMassima, 1000);
    EXPECT_EQ(s.pagina.limiti.OrigineRegimeFaseMassima, "");
    s.pagina.Imposta(CasellaScarico::Dati, 0, "8000");
    s.pagina.Imposta(CasellaScarico::Dati, 2, "20000");
    EXPECT_TRUE(Passa(s.Controlla()));
  }
  {
    Scarico s; // variable timing off: the timing boxes are not checked
    s.pagina.Imposta(CasellaScarico::Dati, 0, "1");
    const auto d = std::get<DatiScarico>(s.Controlla());
    EXPECT_EQ(d.FasaturaVariabile, 0);
    EXPECT_EQ(d.RegimeFaseMinima, 0);
  }
  {
    Scarico s;
    s.pagina.Imposta(CasellaScarico::Dati, 3, "50");
    EXPECT_EQ(Rifiutato(s.Controlla()),
              Messaggio("[FRMALIMENTAZIONE] 5 [COMMON] 21 / [FRMALIMENTAZIONE] 10", "[0.0; 49.99] \xB0"));
    s.pagina.Imposta(CasellaScarico::Dati, 3, "0");
    s.pagina.Imposta(CasellaScarico::LCilindro, 0, "200");
    EXPECT_EQ(Rifiutato(s.Controlla()), Messaggio("[UNITA] 38 [FRMSCARICO] 18 [FRMSCARICO] 19", "[0.0; 199.99] mm"));
  }
  {
    Scarico s; // equal divergent diameters pass, equal convergent ones fail
    s.pagina.Imposta(CasellaScarico::DDiv, 2, "54");
    EXPECT_TRUE(Passa(s.Controlla())) << Rifiutato(s.Controlla());
    s.pagina.Imposta(CasellaScarico::Dati, 5, "2");
    s.pagina.Imposta(CasellaScarico::DConv, 2, "22");
    s.pagina.Imposta(CasellaScarico::LConv, 2, "100");
    // The partition's own range: narrower than the one before it, and no narrower than
    // the run computes.
    EXPECT_EQ(Rifiutato(s.Controlla()), "[MsgBox] 1: [FRMSCARICO] 21 [FRMSCARICO] 16 n\xB0"
                                        "2. [MsgBox] 18: [0.05; 21.99] mm" +
                                            fine);
  }
  {
    Scarico s;
    s.pagina.Imposta(CasellaScarico::Dati, 4, "3");
    s.pagina.Imposta(CasellaScarico::DDiv, 3, "120");
    s.pagina.Imposta(CasellaScarico::LDiv, 3, "15");
    EXPECT_EQ(Rifiutato(s.Controlla()), "[MsgBox] 1: [FRMSCARICO] 20 [FRMSCARICO] 15 n\xB0"
                                        "3. [MsgBox] 18: [15.01; 1999.99] mm" +
                                            fine);
  }
  {
    Scarico s; // start diameter up to 1.5 x an unbridged 40 mm exhaust
    s.scarico.Larghezza = 40;
    LimitiDiametroIngresso(s.scarico, s.travaso, s.pagina.limiti);
    EXPECT_EQ(s.pagina.limiti.MassimoDiametroIngresso, 60);
    s.pagina.Imposta(CasellaScarico::DIniziale, 0, "60.01");
    EXPECT_EQ(Rifiutato(s.Controlla()), Messaggio("[FRMSCARICO] 11 [FRMSCARICO] 13", "[10.0; 60.0] mm"));
  }
  {
    // A trapezoid wider at the top: its top width b, the first template dimension, gives
    // the greatest inlet whatever its corner radii; a range it leaves empty names b.
    Scarico s;
    s.scarico.Forma = FormaTrapezioIsoscele;
    s.scarico.Larghezza = 5;
    s.scarico.Quote(1) = 6;
    s.scarico.Raggi(4) = 2;
    LimitiDiametroIngresso(s.scarico, s.travaso, s.pagina.limiti);
    EXPECT_EQ(s.pagina.limiti.MassimoDiametroIngresso, 9);
    EXPECT_EQ(Generale::NessunValore(AmbitoScarico(CasellaDIniziale, s.pagina.limiti, 1)),
              "[MsgBox] 104 [MsgBox] 105 [Quantity] 28 1\xB0 - B = 20 mm [MsgBox] 106 [Quantity] 26 - b = 6 mm");
  }
}

// The inlet's ends read the ports as drawn now: a top width b the record keeps from a
// trapezoid counts only while the port is a trapezoid, for the exhaust's greatest and the
// first transfer's least alike, on every template.
TEST_F(EntryRules, InletLimitsReadThePortsAsDrawnNow) {
  for (int16_t forma = FormaRettangolo; forma <= FormaLibera; ++forma) {
    SCOPED_TRACE(forma);
    const bool trapezio = forma == FormaTrapezioRettangolo || forma == FormaTrapezioIsoscele;
    DatiLuce scarico, travaso;
    scarico.Forma = travaso.Forma = forma;
    scarico.Larghezza = 20;
    scarico.Quote(1) = 44;
    travaso.Larghezza = 14;
    travaso.Quote(1) = 54;
    LimitiScarico l;
    LimitiDiametroIngresso(scarico, travaso, l);
    EXPECT_EQ(l.MassimoDiametroIngresso, trapezio ? 66 : 30);
    EXPECT_EQ(l.MinimoDiametroIngresso, trapezio ? 27 : 7);
    EXPECT_EQ(l.OrigineIngressoMinimo.find(" - b = "), trapezio ? l.OrigineIngressoMinimo.find(" - b = 54 mm")
                                                               : std::string::npos)
        << l.OrigineIngressoMinimo;
    EXPECT_NE(l.OrigineIngressoMassimo.find(trapezio ? " - b = 44 mm" : " = 20 mm"), std::string::npos)
        << l.OrigineIngressoMassimo;
  }
}

// With a list the exhaust check names every box it refuses, in its order, and gives the
// first as the page does; a refused count leaves its cone's partitions unread.
TEST_F(EntryRules, ExhaustCheckNamesEveryRefusal) {
  Scarico s;
  s.pagina.testi.fasaturaVariabile = true;
  s.pagina.Imposta(CasellaScarico::Dati, 1, "90");
  s.pagina.Imposta(CasellaScarico::DIniziale, 0, "9");
  std::vector<Rifiuto> tutti;
  const auto e = ControllaScarico(s.pagina.testi, s.pagina.limiti, 1, DatiScarico{}, &tutti);
  ASSERT_EQ(tutti.size(), 2u);
  EXPECT_EQ(tutti[0].casella, 1);
  EXPECT_EQ(tutti[1].casella, CasellaDIniziale);
  EXPECT_EQ(tutti[1].condizione, "[MsgBox] 18: [10.0; 54.0] mm");
  EXPECT_EQ(Rifiutato(e), tutti[0].messaggio);
  EXPECT_EQ(Rifiutato(s.Controlla()), tutti[0].messaggio);

  s.pagina.testi.dati[4] = Lettura("9");
  s.pagina.testi.dDiv[1] = Lettura("1");
  tutti.clear();
  ControllaScarico(s.pagina.testi, s.pagina.limiti, 1, DatiScarico{}, &tutti);
  std::vector<int> caselle;
  for (const Rifiuto& r : tutti) caselle.push_back(r.casella);
  EXPECT_EQ(caselle, (std::vector<int>{1, 4, CasellaDIniziale}));
}

// The other pages' checks too: each box once, the first as the page shows it.
TEST_F(EntryRules, EveryPageCheckNamesEveryRefusal) {
  std::vector<Rifiuto> tutti;
  const auto m = ControllaManovellismo({"29", "54", "110", "99"}, 1, &tutti);
  ASSERT_EQ(tutti.size(), 2u);
  EXPECT_EQ(tutti[0].casella, 0);
  EXPECT_EQ(tutti[1].casella, 3);
  EXPECT_EQ(Rifiutato(m), tutti[0].messaggio);

  tutti.clear();
  const auto c = ControllaCombustione({"20", "10", "5", "0.85", "44000"}, {}, &tutti);
  ASSERT_EQ(tutti.size(), 2u);
  EXPECT_EQ(tutti[0].casella, 0);
  EXPECT_EQ(tutti[1].casella, 2);
  EXPECT_EQ(Rifiutato(c), tutti[0].messaggio);
}

TEST_F(EntryRules, ExhaustCountsTotalAndLastPartitionLimit) {
  Scarico s;
  auto& p = s.pagina;
  p.Imposta(CasellaScarico::Dati, 4, "3");
  EXPECT_EQ(p.n, 3);
  EXPECT_EQ(p.limiti.MinimoDiametroDivergente[3], 108);
  EXPECT_EQ(p.limiti.MassimoDiametroDivergente[3], 500);
  p.Imposta(CasellaScarico::DDiv, 3, "130");
  p.Imposta(CasellaScarico::LDiv, 3, "100");
  EXPECT_FLOAT_EQ(p.totale, 950);
  EXPECT_EQ(p.limiti.MassimoDiametroDivergente[2], 130);
  // Back to two: the hidden partition neither counts in the total nor limits partition 2.
  p.Imposta(CasellaScarico::Dati, 4, "2");
  EXPECT_FLOAT_EQ(p.totale, 850);
  p.Imposta(CasellaScarico::DDiv, 1, "55");
  EXPECT_EQ(p.limiti.MassimoDiametroDivergente[2], 500);
  const auto d = std::get<DatiScarico>(s.Controlla());
  EXPECT_EQ(d.PartizioniDivergente, 2);
  EXPECT_FLOAT_EQ(d.LunghezzaTotale, 850);
  EXPECT_EQ(d.DiametriDivergente[3], 0) << "entries beyond the count keep their stored values";

  p.Imposta(CasellaScarico::Dati, 4, "2.5");
  EXPECT_EQ(p.n, 2);
  p.Imposta(CasellaScarico::Dati, 4, "3.5");
  EXPECT_EQ(p.n, 4);
  p.Imposta(CasellaScarico::Dati, 4, "0.4"); // rounds to no partition: ignored
  EXPECT_EQ(p.n, 4);
  p.Imposta(CasellaScarico::Dati, 5, "2");
  EXPECT_EQ(p.limiti.MinimoDiametroConvergente[2], 0);
  EXPECT_EQ(p.limiti.MassimoDiametroConvergente[2], 22);
  // Only the last convergent box is the tail diameter.
  p.Imposta(CasellaScarico::DConv, 1, "25");
  EXPECT_EQ(p.coda, "22.0");
  p.Imposta(CasellaScarico::DConv, 2, "20");
  EXPECT_EQ(p.coda, "20");
}

// A stored group keeps a stored 0 that its rule takes: the duct angle always, the
// minimum-phase angle where variable timing was on when it was stored (with it off the
// angle is not stored, and its 0 is no value of the user's: the default shows).
TEST_F(EntryRules, ExhaustStoredZeroAnglesShowAsZero) {
  for (const int16_t variabile : {int16_t(-1), int16_t(0)}) {
    DatiScarico d;
    d.Inserito = -1;
    d.FasaturaVariabile = variabile;
    d.PartizioniDivergente = 2;
    d.PartizioniConvergente = 1;
    PaginaScarico p;
    DatiLuce scarico;
    scarico.AngoloApertura = 84;
    p.Carica(d, scarico, DatiLuce{});
    EXPECT_EQ(p.testi.dati[1].testo, variabile ? "0.0" : "84.0") << variabile;
    EXPECT_EQ(p.testi.dati[3].testo, "0.0");
    EXPECT_EQ(p.testi.dati[0].testo, "5000.0");
  }
}

TEST_F(EntryRules, ExhaustInInches) {
  EntryTest::Unita(1);
  const float f = Generale::FattoreUnita[Generale::UnitaLunghezza];
  DatiLuce scarico;
  scarico.Larghezza = 36;
  DatiLuce travaso;
  travaso.Larghezza = 20;
  PaginaScarico p;
  p.f = f;
  p.Carica(DatiScarico{}, scarico, travaso);
  p.Imposta(CasellaScarico::DDiv, 1, "2");
  EXPECT_NEAR(p.limiti.MassimoDiametroUscita, 50.8, 1e-4);
  EXPECT_NEAR(p.limiti.MinimoDiametroDivergente[2], 50.8, 1e-4);
  p.Imposta(CasellaScarico::LIniziale, 0, "6");
  const auto e = ControllaScarico(p.testi, p.limiti, f, DatiScarico{});
  ASSERT_TRUE(Passa(e)) << Rifiutato(e);
  EXPECT_NEAR(std::get<DatiScarico>(e).LunghezzaIniziale, 152.4, 1e-3);
}

TEST_F(EntryRules, ExhaustPartitionLines) {
  auto xs = [](const std::vector<QLineF>& l) {
    std::vector<double> v;
    for (size_t i = 1; i < l.size(); ++i) v.push_back(l[i].x1());
    return v;
  };
  EXPECT_EQ(xs(LineeDivergente(3)), (std::vector<double>{3150, 3800, 4450, 5100}));
  EXPECT_EQ(xs(LineeDivergente(2)), (std::vector<double>{3150, 4125, 5100}));
  EXPECT_EQ(xs(LineeDivergente(4)), (std::vector<double>{3150, 3638, 4126, 4614, 5102}));
  EXPECT_EQ(xs(LineeConvergente(4)), (std::vector<double>{5850, 6225, 6600, 6975, 7350}));
  const auto c = LineeConvergente(1);
  EXPECT_DOUBLE_EQ(c[1].y1(), 950);
  EXPECT_DOUBLE_EQ(c[1].y2(), 2150);
  EXPECT_NEAR(c[2].y1(), 950 + 1500 * std::tan(20 * M_PI / 180), 1e-6);
}

} // namespace

// ---------------------------------------------------------------- range hints

// Every box's hint against its check, in the internal units and in the other choices
// (inches, litres, cubic inches): the ends pass, a typed step beyond is refused, and the
// unit is the box's. The other boxes hold stored values, as a loaded page's do.
TEST_F(EntryRules, EveryRangeHintSaysWhatItsCheckTakes) {
  for (int scelta : {0, 1, 2}) {
    Generale::SceltaUnita.fill(static_cast<int16_t>(scelta));
    Generale::CostruisciTabellaUnita();
    const float f = Generale::FattoreUnita[Generale::UnitaLunghezza];
    const float fV = Generale::FattoreUnita[Generale::UnitaCilindrata];
    const std::string mm = Generale::SiglaUnita[Generale::UnitaLunghezza];
    const std::string cc = Generale::SiglaUnita[Generale::UnitaCilindrata];
    const int dL = Generale::DecimaliUnita[Generale::UnitaLunghezza];
    const int dV = Generale::DecimaliUnita[Generale::UnitaCilindrata];
    const int dA = Generale::DecimaliUnita[Generale::UnitaAdimensionale];
    auto esatto = [](Lettura& l) { l = Lettura(l.testo, Numero(l.testo)); };
    auto esito = [](const auto& e) { return Passa(e) ? std::string() : Rifiutato(e); };
    const std::string unita = " in units " + std::to_string(scelta);
    struct Box {
      int k;
      std::string unita;
      int decimali;
    };
    using TestSupport::IntervalloConcorda;

    std::array<Lettura, 4> manovella{"54", "54", "110", "14000"};
    for (auto& l : manovella) esatto(l);
    for (const Box& b : {Box{0, mm, dL}, Box{1, mm, dL}, Box{2, mm, dL}, Box{3, "RPM", 0}})
      IntervalloConcorda(IntervalloManovellismo(b.k, manovella, f), b.unita, b.decimali,
                         [&](const std::string& t) {
                           auto c = manovella;
                           c[static_cast<size_t>(b.k)] = t;
                           return esito(ControllaManovellismo(c, f));
                         },
                         "crank box " + std::to_string(b.k) + unita);

    Lamelle l;
    for (auto& x : l.t) esatto(x);
    const LimitiLamelle lim = l.Limiti();
    for (const std::string m : {"A", "C", "V"}) {
      l.scelta.materiale = m;
      for (int k = 0; k <= 10; ++k) {
        const Box b{k, k <= 1 ? "" : k == 8 ? "\xB0" : mm, k <= 1 ? 0 : k == 8 ? dA : dL};
        IntervalloConcorda(IntervalloLamelle(k, m, lim, f), b.unita, b.decimali,
                           [&](const std::string& t) {
                             auto c = l.t;
                             c[static_cast<size_t>(k)] = t;
                             return esito(ControllaLamelle(c, l.scelta, lim, f, DatiLamelle{}));
                           },
                           "reed box " + std::to_string(k) + " " + m + unita);
      }
    }

    Alimentazione a;
    a.p.Luci[LuceAspirazione].ValvolaRotante = -1;
    for (auto& x : a.t.dati) esatto(x);
    esatto(a.t.lunghezzaTravasi);
    for (auto& x : a.t.larghezze) esatto(x);
    for (auto& x : a.t.angoli) esatto(x);
    const auto limA = CalcolaLimitiAlimentazione(54, 124.6e3f, a.p);
    auto alimentazione = [&](const TestiAlimentazione& t) {
      return esito(ControllaAlimentazione(t, limA, a.p, f, fV));
    };
    for (const Box& b : {Box{0, mm, dL}, Box{1, mm, dL}, Box{2, "\xB0", dA}, Box{3, cc, dV}, Box{4, "", dA}})
      IntervalloConcorda(IntervalloAlimentazione(b.k, limA, f, fV), b.unita, b.decimali,
                         [&](const std::string& s) {
                           auto t = a.t;
                           t.dati[static_cast<size_t>(b.k)] = s;
                           return alimentazione(t);
                         },
                         "intake box " + std::to_string(b.k) + unita);
    IntervalloConcorda(IntervalloTravasi(0, limA, f), mm, dL,
                       [&](const std::string& s) {
                         auto t = a.t;
                         t.larghezze[0] = s;
                         return alimentazione(t);
                       },
                       "transfer width" + unita);
    IntervalloConcorda(IntervalloTravasi(3, limA, f), mm, dL,
                       [&](const std::string& s) {
                         auto t = a.t;
                         t.lunghezzaTravasi = s;
                         return alimentazione(t);
                       },
                       "transfer length" + unita);
    IntervalloConcorda(IntervalloTravasi(4, limA, f), "\xB0", dA,
                       [&](const std::string& s) {
                         auto t = a.t;
                         t.angoli[0] = s;
                         return alimentazione(t);
                       },
                       "transfer angle" + unita);

    std::array<Lettura, 5> combustione{"8.46", "10.0", "13.0", "0.85", "44000.0"};
    for (auto& x : combustione) esatto(x);
    for (const Box& b : {Box{0, "", dA}, Box{1, "\xB0", dA}, Box{2, "", dA}, Box{3, "", dA}, Box{4, "kJ/kg", dA}})
      IntervalloConcorda(IntervalloCombustione(b.k), b.unita, b.decimali,
                         [&](const std::string& t) {
                           auto c = combustione;
                           c[static_cast<size_t>(b.k)] = t;
                           return esito(ControllaCombustione(c, {}));
                         },
                         "combustion box " + std::to_string(b.k) + unita);

    // The exhaust page as a new test opens it, variable timing on: each box is typed with
    // its live rule, as the page does.
    DatiLuce luce, travaso;
    luce.Larghezza = 36;
    travaso.Larghezza = 20;
    PaginaScarico s;
    s.f = f;
    s.Carica(DatiScarico{}, luce, travaso);
    s.testi.fasaturaVariabile = true;
    struct BoxScarico {
      int codice;
      CasellaScarico c;
      int k;
      std::string unita;
      int decimali;
    };
    const BoxScarico scarico[] = {
        {0, CasellaScarico::Dati, 0, "RPM", 0},       {1, CasellaScarico::Dati, 1, "\xB0", dA},
        {2, CasellaScarico::Dati, 2, "RPM", 0},       {3, CasellaScarico::Dati, 3, "\xB0", dA},
        {4, CasellaScarico::Dati, 4, "", 0},          {5, CasellaScarico::Dati, 5, "", 0},
        {6, CasellaScarico::LCentrale, 0, mm, dL},    {7, CasellaScarico::LCilindro, 0, mm, dL},
        {8, CasellaScarico::LIniziale, 0, mm, dL},    {9, CasellaScarico::LFinale, 0, mm, dL},
        {10, CasellaScarico::LDiv, 2, mm, dL},        {11, CasellaScarico::LConv, 1, mm, dL},
        {12, CasellaScarico::DIniziale, 0, mm, dL},   {13, CasellaScarico::DFinaleIniziale, 0, mm, dL},
        {15, CasellaScarico::DDiv, 1, mm, dL},        {15, CasellaScarico::DDiv, 2, mm, dL},
        {16, CasellaScarico::DConv, 1, mm, dL},
    };
    for (const auto& b : scarico)
      IntervalloConcorda(IntervalloScarico(b.codice, s.limiti, b.k, 1, f), b.unita, b.decimali,
                         [&](const std::string& t) {
                           PaginaScarico c = s;
                           c.Imposta(b.c, b.k, t);
                           return esito(ControllaScarico(c.testi, c.limiti, f, DatiScarico{}));
                         },
                         "exhaust code " + std::to_string(b.codice) + " box " + std::to_string(b.k) + unita);
  }
}
