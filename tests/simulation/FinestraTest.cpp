// The driver's dealings with the simulation window and the calibration forms.
#include <gtest/gtest.h>

#include "MotoreProva.h"
#include "TestSupport.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/VbFormat.h"
#include "simulation/PrestSimulazione.h"

using namespace Prest;

namespace {

struct FinestraFinta : FinestraSimulazione {
  int chiusure = 0, datiTaratura = 0, datiSimulazione = 0, preparazioni = 0, passiPausa = 0;
  std::vector<int32_t> colori;
  bool curvaAspirazione = true;
  bool sweepDaiModuli = true;      // the forms' chain starts a sweep (a nested run)
  int ritorniVuoti = 0;            // times the forms return having neither run nor closed
  std::vector<float> regimiModuli; // speed of the point each form was shown for
  // Only curve 1 can be switched off. With curvaAspirazione false, TracesFollowTheCheckBoxes
  // expects no 0xFF0000 line.
  bool CurvaAttiva(int curva) const override { return curva != 1 || curvaAspirazione; }
  void Linea(float, float, float, float, int32_t colore) override { colori.push_back(colore); }
  // Sets both trace baselines and returns 100 on each call. The count lets a test check that the
  // diagram was prepared repeatedly.
  float PreparaDiagramma(bool) override {
    ++preparazioni;
    BaseScarico = 200;
    BaseAspirazione = 300;
    return 100;
  }
  void Chiudi() override { ++chiusure; }
  // Empty returns are used up before either other choice. The nested sweep gets the state of a
  // visible running sweep (StatoSimulazione 2, not hidden, not interrupted) before re-entering
  // EseguiSimulazione with this same window.
  void Catena() {
    regimiModuli.push_back(st.RegimeCorrente);
    if (ritorniVuoti > 0) {
      --ritorniVuoti;
    } else if (sweepDaiModuli) {
      StatoSimulazione = 2;
      SimulazioneNascosta = 0;
      Interrompi = 0;
      EseguiSimulazione(this);
    } else {
      Interrompi = -1; // the form was closed
    }
  }
  void MostraDatiTaratura() override {
    ++datiTaratura;
    Catena();
  }
  void MostraDatiSimulazione() override {
    ++datiSimulazione;
    Catena();
  }
  // Paused for the first polls of the run.
  bool InPausa() const override { return const_cast<FinestraFinta*>(this)->passiPausa++ < 10; }
};

class FinestraTest : public ::testing::Test {
protected:
  // Message slots 29 and 32 and unit slot 1 supply the text of the calibration question. The range
  // 8000 to 9000 in steps of 1000 is the engine used by every test here unless one sets its own.
  void SetUp() override {
    TestSupport::UseProgramFolder();
    LOADTXT2::MsgBox.assign(40, "");
    LOADTXT2::MsgBox[29] = "Simulated power";
    LOADTXT2::MsgBox[32] = "Compare?";
    LOADTXT2::Unita.assign(3, "");
    LOADTXT2::Unita[1] = "rpm";
    MotoreProva::Imposta(8000, 9000, 1000);
    DiagrammaSinistra = 10;
    DiagrammaDestra = 730;
  }
};

} // namespace

// Both answers run the same flow; only the form shown and ConfrontoBanco differ. ConfrontoBanco is
// preset to 5, so a result of -1 or 0 shows that the answer overwrote it.
TEST_F(FinestraTest, CalibrationThenNestedSweepFinishesOnce) {
  for (int risposta : {Platform::vbYes, Platform::vbNo}) {
    FinestraFinta f;
    TestSupport::ScriptedMessages messaggi;
    messaggi.Answer(risposta);
    StatoSimulazione = 0;
    SimulazioneNascosta = 1;
    Generale::Prove[1].Simulazione.ConfrontoBanco = 5;
    EseguiSimulazione(&f, st);
    ASSERT_EQ(messaggi.Shown().size(), 1u);
    const std::string& domanda = messaggi.Shown()[0].prompt;
    EXPECT_EQ(domanda.rfind("Simulated power: ", 0), 0u) << domanda;
    EXPECT_NE(domanda.find(" @ 10000 rpm. Compare?"), std::string::npos) << domanda;
    EXPECT_EQ(f.chiusure, 1) << "only the nested sweep finishes and unloads the window";
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1);
    EXPECT_EQ(StatoSimulazione, 3);
    const DatiSimulazione& s = Generale::Prove[1].Simulazione;
    if (risposta == Platform::vbYes) {
      EXPECT_EQ(f.datiTaratura, 1);
      EXPECT_EQ(s.ConfrontoBanco, -1);
      EXPECT_FLOAT_EQ(s.PotenzaSimulata, st.PotenzaRegime[0]);
      // The expected torque is power × 9551 / speed at the 10000 rpm calibration point. For
      // example, 10 gives 9.551.
      EXPECT_FLOAT_EQ(s.CoppiaSimulata, st.PotenzaRegime[0] * 9551.0f / 10000.0f);
    } else {
      EXPECT_EQ(f.datiSimulazione, 1);
      EXPECT_EQ(s.ConfrontoBanco, 0);
    }
  }
}

// The form sets Interrompi to -1, so the run stops before finishing. The window is not closed, no
// results are marked valid, and StatoSimulazione stays at 1.
TEST_F(FinestraTest, ClosedFollowUpFormLeavesWithoutFinish) {
  FinestraFinta f;
  f.sweepDaiModuli = false;
  TestSupport::ScriptedMessages messaggi;
  StatoSimulazione = 0;
  EseguiSimulazione(&f, st);
  EXPECT_EQ(f.chiusure, 0);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0);
  EXPECT_EQ(StatoSimulazione, 1);
}

TEST_F(FinestraTest, CalibrationQuestionShowsThePowerInTheUsersUnit) {
  struct Case {
    float fattore;
    const char* formato;
    const char* etichetta;
    float divisore;
  };
  // Power is shown in the unit whose factor is 1. With the Cv row, 10 kW reads as 10 / 0.735499,
  // printed as "13.60". With the Kw row it is printed unchanged.
  const Case cases[] = {{1.0f, "0.00", "[Cv]", 0.735499f}, {0.735499f, "0.00", "[Kw]", 1.0f}};
  for (const auto& c : cases) {
    Generale::FattoreUnita[19] = c.fattore;
    Generale::FormatoUnita[19] = c.formato;
    Generale::EtichettaUnita[19] = c.etichetta;
    FinestraFinta f;
    f.sweepDaiModuli = false;
    TestSupport::ScriptedMessages messaggi;
    StatoSimulazione = 0;
    Interrompi = 0; // the calibration form clears it when it opens
    EseguiSimulazione(&f, st);
    ASSERT_EQ(messaggi.Shown().size(), 1u);
    const std::string atteso = "Simulated power: " + Platform::Format(st.PotenzaRegime[0] / c.divisore, "0.00") + " " +
                               c.etichetta + " @ 10000 rpm. Compare?";
    EXPECT_EQ(messaggi.Shown()[0].prompt, atteso);
  }
}

TEST_F(FinestraTest, FormsReturningEmptyAskAgainAtTheCalibrationSpeed) {
  // The range holds the calibration speed: without a speed step the next point is the
  // calibration point again, at the speed its question names.
  MotoreProva::Imposta(8000, 12000, 1000);
  // One empty return makes the forms run twice. Both runs are at 10000, and the point index stays
  // at 0.
  FinestraFinta f;
  f.sweepDaiModuli = false;
  f.ritorniVuoti = 1;
  TestSupport::ScriptedMessages messaggi;
  StatoSimulazione = 0;
  EseguiSimulazione(&f, st);
  ASSERT_EQ(messaggi.Shown().size(), 2u);
  for (const auto& m : messaggi.Shown()) EXPECT_NE(m.prompt.find(" @ 10000 rpm."), std::string::npos) << m.prompt;
  ASSERT_EQ(f.regimiModuli.size(), 2u);
  for (float r : f.regimiModuli) EXPECT_FLOAT_EQ(r, 10000.0f);
  EXPECT_EQ(st.IndiceRegime, 0);
  EXPECT_EQ(f.chiusure, 0);
}

// Starting at state 2 runs the sweep with no calibration question. This is the same start the
// nested sweep in Catena uses.
TEST_F(FinestraTest, TracesFollowTheCheckBoxes) {
  FinestraFinta f;
  f.curvaAspirazione = false;
  StatoSimulazione = 2;
  EseguiSimulazione(&f, st);
  EXPECT_GE(f.preparazioni, 10); // one per revolution, at least five per point
  ASSERT_FALSE(f.colori.empty());
  EXPECT_EQ(std::count(f.colori.begin(), f.colori.end(), 0xFF0000), 0);
  // Every line in colour 255 is matched by one in 0x8000, so the two remaining traces are drawn
  // together.
  EXPECT_EQ(std::count(f.colori.begin(), f.colori.end(), 255), std::count(f.colori.begin(), f.colori.end(), 0x8000));
  EXPECT_EQ(f.chiusure, 1);
  EXPECT_GE(f.passiPausa, 10); // the paused polls did not stop the run
}
