// A saved test opened the benchmark's way sweeps the speed range the program's sweep
// would: a test whose simulation page was never entered still has its range on the
// speed-range page, which opens with it and accepts it.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CaricaProva.h"
#include "CurveRiferimento.h"
#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "platform/BinaryIO.h"
#include "project/CalcoliVariabili.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

// Reference engine 0 saved by the program's writer with the given simulation page state
// and speed range; its working values then cleared as another test would leave them.
QString Salva(const QTemporaryDir& dir, int16_t inserito, float iniziale, float finale, float passo,
              void (*cambia)(DatiProva&) = nullptr) {
  Generale::ProvaCorrente = 1;
  Banco::CreaMotore(0, Generale::Prove[1]);
  if (cambia) cambia(Generale::Prove[1]);
  auto& s = Generale::Prove[1].Simulazione;
  s.Inserito = inserito;
  s.RegimeIniziale = iniziale;
  s.RegimeFinale = finale;
  s.PassoRegime = passo;
  LUCI::RicaricaProve();
  Platform::BinaryWriter w;
  LoadSaveFile::ScriviFileProva(w, 1);
  const QString percorso = dir.filePath(QStringLiteral("prova.zrv"));
  EXPECT_TRUE(w.SaveTo(percorso));
  Generale::Prove[1] = DatiProva{};
  Calcoli::RegimeIniziale = Calcoli::RegimeFinale = Calcoli::PassoRegime = 0;
  return percorso;
}

} // namespace

TEST(CaricaProva, ASavedTestSweepsTheRangeTheProgramWould) {
  TestSupport::UseProgramFolder();
  QTemporaryDir dir;
  struct Caso {
    int16_t inserito;
    float iniziale, finale, passo;
    size_t punti;
    float primo, ultimo;
  };
  const Caso casi[] = {
      {0, 7000, 13000, 500, 13, 7000, 13000},   // the page never entered: its range all the same
      {0, 0, 0, 0, 41, 2000, 12000},            // nothing stored: the page's defaults 2000/12000/250
      {-1, 8000, 11000, 1000, 4, 8000, 11000},  // the page entered: its range as loaded
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << c.inserito << " " << c.iniziale << "-" << c.finale);
    ASSERT_TRUE(CaricaFile(Salva(dir, c.inserito, c.iniziale, c.finale, c.passo)));
    const Banco::CurvaRegressione curva = Banco::SimulaCurva();
    EXPECT_EQ(curva.valido, -1);
    ASSERT_EQ(curva.punti.size(), c.punti);
    EXPECT_FLOAT_EQ(curva.punti.front()[0], c.primo);
    EXPECT_FLOAT_EQ(curva.punti.back()[0], c.ultimo);
  }
  // A range the page refuses (the highest speed below the lowest) is said, not swept.
  EXPECT_FALSE(CaricaFile(Salva(dir, 0, 9000, 8000, 500)));
  EXPECT_FALSE(CaricaFile(dir.filePath(QStringLiteral("missing.zrv"))));
}

// An engine whose pages refuse one of its values is not swept: its run would compute on a
// pressure of 0 or a bore of 1e30 and end "unsettled".
TEST(CaricaProva, AnEngineItsPagesRefuseIsNotSwept) {
  TestSupport::UseProgramFolder();
  QTemporaryDir dir;
  for (auto cambia : {+[](DatiProva& p) { p.Simulazione.PressioneAmbiente = 0; },
                      +[](DatiProva& p) { p.Manovellismo.Alesaggio = 1e30f; }}) {
    EXPECT_FALSE(CaricaFile(Salva(dir, -1, 8000, 11000, 1000, cambia)));
  }
  EXPECT_TRUE(CaricaFile(Salva(dir, -1, 8000, 11000, 1000)));
}
