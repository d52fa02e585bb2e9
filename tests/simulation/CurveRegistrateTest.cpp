// The simulation's regression set gives exactly the curves recorded in
// CurveRiferimento.txt (written by bench/Registra.cpp): the three reference engines and
// the robustness engines, every speed point's speed, power and torque bit for bit.
#include <QFile>
#include <bit>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "CurveRiferimento.h"
#include "TestSupport.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

std::vector<Banco::CurvaRegressione> CurveRegistrate() {
  QFile f(QStringLiteral(ZARVEL_SOURCE_DIR "/tests/simulation/CurveRiferimento.txt"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  std::istringstream in(f.readAll().toStdString());
  std::vector<Banco::CurvaRegressione> curve;
  EXPECT_TRUE(Banco::LeggiCurve(in, curve));
  return curve;
}

// Engine j of the set loaded into test 1 and swept.
Banco::CurvaRegressione Simula(int j) {
  Generale::ProvaCorrente = 1;
  Banco::MotoreRegressione(j, Generale::Prove[1]);
  LUCI::RicaricaProve();
  return Banco::SimulaCurva();
}

// Where two curves part: the first point (and value) that differs.
std::string Differenza(const Banco::CurvaRegressione& a, const Banco::CurvaRegressione& b) {
  std::ostringstream s;
  s << "valid " << a.valido << " / " << b.valido << ", points " << a.punti.size() << " / " << b.punti.size();
  for (size_t i = 0; i < std::min(a.punti.size(), b.punti.size()); ++i)
    for (size_t v = 0; v < 4; ++v)
      if (std::bit_cast<uint32_t>(a.punti[i][v]) != std::bit_cast<uint32_t>(b.punti[i][v])) {
        s << "; point " << i << " value " << v << ": " << a.punti[i][v] << " / " << b.punti[i][v];
        return s.str();
      }
  return s.str();
}

class CurveRegistrateTest : public ::testing::Test {
protected:
  void SetUp() override { TestSupport::UseProgramFolder(); }
};

} // namespace

TEST_F(CurveRegistrateTest, EveryEngineGivesItsRecordedCurve) {
  const auto registrate = CurveRegistrate();
  ASSERT_EQ(registrate.size(), 203u);
  for (int j = 0; j < static_cast<int>(registrate.size()); ++j) {
    const auto c = Simula(j);
    EXPECT_TRUE(c == registrate[static_cast<size_t>(j)]) << "engine " << j << ": " << Differenza(c, registrate[j]);
  }
}

TEST_F(CurveRegistrateTest, ACurveDoesNotDependOnTheTestLoadedBefore) {
  const auto registrate = CurveRegistrate();
  ASSERT_GE(registrate.size(), 6u);
  // Each reference engine after each other engine of the set's first six.
  for (int k = 0; k < 3; ++k)
    for (int prima = 0; prima < 6; ++prima) {
      if (prima == k) continue;
      Simula(prima);
      const auto c = Simula(k);
      EXPECT_TRUE(c == registrate[static_cast<size_t>(k)])
          << "engine " << k << " after " << prima << ": " << Differenza(c, registrate[k]);
    }
}
