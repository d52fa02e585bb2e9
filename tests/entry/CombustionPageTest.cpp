// The combustion page in its window: defaults, check and the air-fuel dial.
#include <QTest>
#include <gtest/gtest.h>

#include "EntryTestSupport.h"
#include "TestSupport.h"
#include "entry/FRMINS_COMBUSTIONE.h"

namespace {

using EntryTest::Scrivi;

class CombustionPage : public ::testing::Test {
protected:
  void SetUp() override { EntryTest::AzzeraStato(); }
  // Colour at a point of the dial given in twips from its centre (up is negative y).
  static int32_t Quadrante(FRMINS_COMBUSTIONE& p, int dx, int dy) {
    const auto& s = p.PicSfondo[5]->Surface();
    return s.PixelAt(static_cast<int>((s.ScaleWidth() / 2 + dx) / 15),
                     static_cast<int>((s.ScaleHeight() / 2 + dy) / 15));
  }
};

TEST_F(CombustionPage, DefaultsPassAndAreStored) {
  FRMINS_COMBUSTIONE p;
  p.show();
  const char* attesi[5] = {"8.46", "10.0", "13.0", "0.85", "44000.0"};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(p.TxtDatiCombustione[k]->text(), attesi[k]);
  EXPECT_EQ(p.LblDatiCombustione[3]->text(), "[FrmCombustione] 6:");
  EXPECT_EQ(p.LblDatiCombustione[4]->text(), "[FrmCombustione] 7 [kJ/kg]:");
  p.CmdNext_Click();
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Scarico);
  const DatiCombustione& d = Generale::Prove[1].Combustione;
  EXPECT_FLOAT_EQ(d.RapportoCompressione, 8.46f);
  EXPECT_EQ(d.Inserito, -1);
  EXPECT_EQ(Generale::PaginaReport, 4);
}

TEST_F(CombustionPage, RefusedValuesAndStoredZeroAdvance) {
  FRMINS_COMBUSTIONE p;
  p.show();
  Scrivi(p.TxtDatiCombustione[3], "0.69");
  TestSupport::ScriptedMessages msg;
  p.CmdPrevious_Click();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "[MsgBox] 1: [FRMCOMBUSTIONE] 6. [MsgBox] 18: [0.7; 1.0]. [MsgBox] 2");
  EXPECT_EQ(p.TxtDatiCombustione[3]->text(), "0.69");
  Scrivi(p.TxtDatiCombustione[3], "0.7");
  Scrivi(p.TxtDatiCombustione[1], "0");
  p.CmdPrevious_Click();
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Alimentazione);
  FRMINS_COMBUSTIONE q;
  q.show();
  EXPECT_EQ(q.TxtDatiCombustione[1]->text(), "0.0") << "a stored 0 advance is kept";
}

// With the shipped texts the heating value's unit reads "kJ/kg" in the label and the hint,
// and the check's message names the value without a unit, then the range its hint shows.
TEST_F(CombustionPage, HeatingValueUnitIsSpelledOnce) {
  TestSupport::UseProgramFolder();
  LOADTXT2::CaricaLingua();
  FRMINS_COMBUSTIONE p;
  p.show();
  EXPECT_EQ(p.LblDatiCombustione[4]->text(), "Heating value of the fuel [kJ/kg]:");
  EXPECT_EQ(Entry::IntervalloCombustione(4), LOADTXT2::Testo(LOADTXT2::StatusBar, 26) + " [30000.0; 50000.0] kJ/kg");
  p.ImpostaTestoCasella(p.TxtDatiCombustione[4], "60000");
  TestSupport::ScriptedMessages msg;
  p.CmdNext_Click();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt,
            "Value out of range: HEATING VALUE OF THE FUEL. Allowed: [30000.0; 50000.0] kJ/kg. Please correct it.");
}

TEST_F(CombustionPage, AirFuelNeedle) {
  FRMINS_COMBUSTIONE p;
  p.show();
  Scrivi(p.TxtDatiCombustione[2], "14.7");
  EXPECT_EQ(Quadrante(p, 0, -780), 0x0000FF);
  EXPECT_NE(Quadrante(p, 780, 0), 0x0000FF);
  Scrivi(p.TxtDatiCombustione[2], "7.35");
  EXPECT_EQ(Quadrante(p, 780, 0), 0x0000FF);
  EXPECT_NE(Quadrante(p, 0, -780), 0x0000FF) << "the previous needle is gone";
  p.ImpostaTestoCasella(p.TxtDatiCombustione[2], "22.05"); // beyond the key filter's 16
  EXPECT_EQ(Quadrante(p, -780, 0), 0x0000FF);
}

} // namespace
