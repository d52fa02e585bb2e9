// The simulation's regression set gives exactly the curves recorded in
// CurveRiferimento.txt (written by bench/Registra.cpp): the three reference engines and
// the robustness engines, every speed point's speed, power and torque bit for bit.
#include <QFile>
#include <algorithm>
#include <bit>
#include <gtest/gtest.h>
#include <iomanip>
#include <memory>
#include <sstream>
#include <tuple>
#include <type_traits>
#include <vector>

#include "CurveRiferimento.h"
#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "platform/MessageService.h"
#include "project/CalcoliVariabili.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestTabella.h"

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

// A sweep of one engine stepped from outside, one time step per call, as the driver
// steps a headless sweep.
class SweepAPassi {
public:
  explicit SweepAPassi(const Prest::Motore& mot) : mot_(mot), st_(std::make_unique<Prest::Stato>()) {
    Prest::IniziaStato(mot_, *st_);
    st_->IndiceRegime = 1;
    Prest::ImpostaRegime(mot_, *st_);
  }
  bool Finito() const { return finito_; }
  void Passo() {
    Prest::Stato& st = *st_;
    if (finito_ || !Prest::AvanzaPasso(mot_, st, nullptr)) return;
    Prest::MediaUltimiCicli(mot_, st, nullptr);
    st.RegimeCorrente += mot_.PassoRegime;
    if (st.RegimeCorrente > mot_.RegimeFinale) {
      if (st.RegimeCorrente >= mot_.RegimeFinale + mot_.PassoRegime) {
        finito_ = true;
        return;
      }
      st.RegimeCorrente = mot_.RegimeFinale;
    }
    st.IndiceRegime += 1;
    Prest::CalcolaTemperature(mot_, st);
    Prest::ImpostaRegime(mot_, st);
  }
  // Power (kW) of speed point i = 0.. of the sweep.
  float Potenza(size_t i) const { return st_->PotenzaRegime[i + 1]; }

private:
  const Prest::Motore& mot_;
  std::unique_ptr<Prest::Stato> st_;
  bool finito_ = false;
};

class CurveRegistrateTest : public ::testing::Test {
protected:
  void SetUp() override { TestSupport::UseProgramFolder(); }
};

} // namespace

namespace {
// The engines of the set, swept in groups of ten, each group a test of its own: the whole
// set takes longer than a busy machine leaves one test. Each group checks that the set
// holds them all, so an engine recorded beyond them fails every group.
constexpr int MotoriRegistrati = 203, MotoriPerGruppo = 10;

class CurveRegistrateGruppo : public CurveRegistrateTest, public ::testing::WithParamInterface<int> {};
} // namespace

TEST_P(CurveRegistrateGruppo, EveryEngineGivesItsRecordedCurve) {
  const auto registrate = CurveRegistrate();
  ASSERT_EQ(registrate.size(), size_t(MotoriRegistrati));
  for (int j = GetParam(); j < std::min(GetParam() + MotoriPerGruppo, MotoriRegistrati); ++j) {
    const auto c = Simula(j);
    EXPECT_TRUE(c == registrate[static_cast<size_t>(j)]) << "engine " << j << ": " << Differenza(c, registrate[j]);
  }
}

INSTANTIATE_TEST_SUITE_P(Motori, CurveRegistrateGruppo, ::testing::Range(0, MotoriRegistrati, MotoriPerGruppo),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "From" + std::to_string(i.param) + "To" +
                                  std::to_string(std::min(i.param + MotoriPerGruppo, MotoriRegistrati) - 1);
                         });

class CurvaDopoAltre : public CurveRegistrateTest, public ::testing::WithParamInterface<int> {};

TEST_P(CurvaDopoAltre, ACurveDoesNotDependOnTheTestLoadedBefore) {
  const auto registrate = CurveRegistrate();
  ASSERT_GE(registrate.size(), 6u);
  // Reference engine k after each other engine of the set's first six; one engine a case.
  for (const int k : {GetParam()})
    for (int prima = 0; prima < 6; ++prima) {
      if (prima == k) continue;
      Simula(prima);
      const auto c = Simula(k);
      EXPECT_TRUE(c == registrate[static_cast<size_t>(k)])
          << "engine " << k << " after " << prima << ": " << Differenza(c, registrate[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(MotoriRiferimento, CurvaDopoAltre, ::testing::Range(0, 3));

TEST_F(CurveRegistrateTest, TwoRunsSteppedAlternatelyGiveTheirOwnCurves) {
  const auto registrate = CurveRegistrate();
  ASSERT_GE(registrate.size(), 4u);
  // The driver sweeps the first engine of each pair in test 1; between its steps the
  // second, built from test 2 beforehand, takes steps of its own.
  const std::pair<int, int> coppie[] = {{1, 0}, {2, 3}};
  for (const auto& [a, b] : coppie) {
    Prest::LeggiTabellaEstremi();
    Generale::ProvaCorrente = 1;
    Banco::MotoreRegressione(a, Generale::Prove[1]);
    Generale::ProvaCorrente = 2;
    Banco::MotoreRegressione(b, Generale::Prove[2]);
    LUCI::RicaricaProve();
    Banco::RichiesteSweep();
    const Prest::Motore motoreB = Prest::CostruisciMotore(2);
    SweepAPassi sweepB(motoreB);
    Generale::ProvaCorrente = 1;
    LUCI::RicaricaProve();
    int passiB = 0;
    Platform::SetYieldHandler([&] {
      sweepB.Passo();
      ++passiB;
    });
    const auto curvaA = Banco::SimulaCurva();
    Platform::SetYieldHandler(nullptr);
    EXPECT_GT(passiB, 1000) << "the runs took turns";
    while (!sweepB.Finito()) sweepB.Passo();
    EXPECT_TRUE(curvaA == registrate[static_cast<size_t>(a)])
        << "engine " << a << ": " << Differenza(curvaA, registrate[a]);
    const auto& attesa = registrate[static_cast<size_t>(b)];
    for (size_t i = 0; i < attesa.punti.size(); ++i)
      EXPECT_EQ(std::bit_cast<uint32_t>(sweepB.Potenza(i)), std::bit_cast<uint32_t>(attesa.punti[i][1]))
          << "engine " << b << " point " << i << ": " << sweepB.Potenza(i) << " / " << attesa.punti[i][1];
  }
}

namespace {
// Reference engine 1, its reed block feeding the crankcase through a piston-controlled
// intake port and the cylinder through a boost port that extends it, with intake duct
// angle `angolo` (degrees).
void MotoreProlungato(DatiProva& p, float angolo) {
  Banco::CreaMotore(1, p);
  auto porta = [](DatiLuce& l, float larghezza, float fasatura) {
    l.Presente = -1;
    l.Visibile = -1;
    l.Forma = 0;
    l.Larghezza = larghezza;
    l.AngoloApertura = fasatura;
    l.AngoloMassimaApertura = 180.0f;
    l.Colore = ColoreLuceAspirazione;
  };
  porta(p.Luci[LuceAspirazione], 38.0f, 80.0f);
  porta(p.Luci[LuceAspirazioneProlungata], 16.0f, 55.0f);
  p.Alimentazione.AngoloCondottoAspirazione = angolo;
  p.Alimentazione.AngoloCondottoAspirazioneBoost = 30.0f;
}

Banco::CurvaRegressione SimulaProlungato(float angolo) {
  Generale::ProvaCorrente = 1;
  MotoreProlungato(Generale::Prove[1], angolo);
  LUCI::RicaricaProve();
  return Banco::SimulaCurva();
}
} // namespace

TEST_F(CurveRegistrateTest, AnExtendedIntakeRunsWithItsOwnDuctAngle) {
  // The working value of the intake duct angle is not loaded for a test with an extended
  // intake port (it keeps the angle of the test loaded before); the run takes the test's own.
  const auto solo = SimulaProlungato(10.0f);
  ASSERT_EQ(solo.valido, -1);
  ASSERT_FALSE(solo.punti.empty());
  float picco = 0;
  for (const auto& p : solo.punti) picco = std::max(picco, p[1]);
  EXPECT_GT(picco, 2.0f);
  // After a test whose intake duct leans at 40 degrees: the same curve.
  Generale::ProvaCorrente = 1;
  Banco::CreaMotore(0, Generale::Prove[1]);
  Generale::Prove[1].Alimentazione.AngoloCondottoAspirazione = 40.0f;
  LUCI::RicaricaProve();
  ASSERT_EQ(Calcoli::AngoloCondottoAspirazione, 40.0f);
  const auto dopo = SimulaProlungato(10.0f);
  EXPECT_TRUE(dopo == solo) << Differenza(dopo, solo);
  // And the test's own angle counts.
  EXPECT_FALSE(SimulaProlungato(40.0f) == solo);
}

namespace {
// Every value of an engine that a test's record or its port law gives.
#define CAMPI_MOTORE(X)                                                                                              \
  X(Alesaggio) X(Corsa) X(CorsaPistoneQuarti) X(AreaLuci) X(NumeroLuciGruppo) X(ScarichiAusiliari) X(ConfigTravasi)    \
  X(ConfigBoost) X(ConfigAspirazione) X(ConfigValvolaRotante) X(AngoloInizioScarico) X(AngoloInizioTravaso1)           \
  X(AngoloInizioTravaso2) X(AngoloInizioAspirazioneProlungata) X(FasaturaAspirazione) X(MassimaAperturaAspirazione)    \
  X(AperturaValvolaRotante) X(DurataValvolaRotante) X(AngoloCondottoAspirazione) X(AngoloCondottoAspirazioneBoost)     \
  X(AngoloTravaso1) X(AngoloTravaso2) X(RapportoLarghezzaTravaso1) X(RapportoLarghezzaTravaso2) X(LunghezzaTravasi)    \
  X(RapportoCompressione) X(RapportoCompressioneCarter) X(AnticipoAccensione) X(RendimentoCombustione)                 \
  X(RapportoAriaBenzina) X(PotereCalorifico) X(DurataCombustione) X(CorrezionePotenza) X(LunghezzeScarico)             \
  X(DiametriScarico) X(TemperaturaAmbiente) X(PressioneAmbiente) X(RegimeIniziale) X(RegimeFinale) X(PassoRegime)      \
  X(RegimeTaratura) X(AspirazioneLamellare) X(AreaRiferimentoAspirazione) X(AreaRiferimentoTravasi)                    \
  X(VolumeMinimoCarter) X(SegmentiArco) X(LunghezzaSegmento)

// "name: a vs b" when one value differs, "" when equal; a list names its first differing
// element.
template <class T> std::string Differenza(const std::string& nome, const T& a, const T& b) {
  if (a == b) return {};
  std::ostringstream s;
  s << std::setprecision(9);
  if constexpr (std::is_arithmetic_v<T>) {
    s << nome << ": " << +a << " vs " << +b;
  } else {
    if (a.size() != b.size()) return nome + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " values";
    for (size_t i = 0; i < a.size(); ++i)
      if (!(a[i] == b[i])) {
        s << nome << "[" << i << "]: " << +a[i] << " vs " << +b[i];
        break;
      }
  }
  return s.str();
}
std::string Differenza(const std::string& nome, const std::string& a, const std::string& b) {
  return a == b ? std::string() : nome + ": \"" + a + "\" vs \"" + b + "\"";
}

// The first value in which two engines differ, by name, with both values; "" when none.
std::string PrimaDifferenza(const Prest::Motore& a, const Prest::Motore& b) {
#define CONFRONTA(n)                                                                                                 \
  if (std::string d = Differenza(#n, a.n, b.n); !d.empty()) return d;
  CAMPI_MOTORE(CONFRONTA)
#undef CONFRONTA
  return {};
}

// Reference engine k in record p, with what sets the three apart: a bench comparison on
// the first, a leaning duct on the second.
void MotoreDistinto(int k, DatiProva& p) {
  Banco::CreaMotore(k, p);
  if (k == 0) {
    p.Simulazione.TaraturaSuPotenza = -1;
    p.Simulazione.PotenzaBanco = 20.0f;
    p.Simulazione.PotenzaSimulata = 12.0f;
  }
  if (k == 1) p.Alimentazione.AngoloCondottoAspirazione = 25.0f;
}
} // namespace

TEST_F(CurveRegistrateTest, AnEngineIsBuiltFromItsOwnTestAlone) {
  // Each reference engine built when it is the only test loaded ...
  std::vector<Prest::Motore> soli;
  for (int k = 0; k < 3; ++k) {
    Generale::Prove = {};
    Generale::ProvaCorrente = 1;
    MotoreDistinto(k, Generale::Prove[1]);
    LUCI::RicaricaProve();
    soli.push_back(Prest::CostruisciMotore(1));
  }
  EXPECT_GT(soli[0].CorrezionePotenza, 2.0f);
  EXPECT_TRUE(soli[1].ModelloReed);
  // ... and with all three loaded, the third last: the working values are the third's.
  Generale::Prove = {};
  for (int k = 0; k < 3; ++k) MotoreDistinto(k, Generale::Prove[static_cast<size_t>(k + 1)]);
  Generale::ProvaCorrente = 3;
  LUCI::RicaricaProve();
  for (int k = 0; k < 3; ++k) {
    const Prest::Motore insieme = Prest::CostruisciMotore(k + 1);
    EXPECT_EQ(PrimaDifferenza(insieme, soli[static_cast<size_t>(k)]), "") << "engine " << k;
    EXPECT_EQ(insieme.ProvaSimulata, k + 1);
  }
  // The engine of a record and a law passed in by hand is the same engine.
  const Prest::Motore diretto = Prest::CostruisciMotore(Generale::Prove[1], Prest::LeggeAreeProva(1), 1);
  EXPECT_EQ(PrimaDifferenza(diretto, soli[0]), "");
}
