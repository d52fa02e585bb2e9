#pragma once
// Clean table state for every test: the program's texts from the language source, units
// in their internal choice, default graph options, empty tests, stores and tables.
#include <gtest/gtest.h>

#include "../graphs/GraficiTestSupport.h"
#include "project/Prove.h"
#include "tables/TabelleStato.h"

namespace TabelleProva {

inline void AzzeraStato() {
  using namespace LOADTXT2;
  GraficiProva::AzzeraStato();
  for (auto [nome, sezione] :
       {std::pair{"Tab", &Tab}, std::pair{"Curve", &Curve}, std::pair{"Preview", &Preview},
        std::pair{"StatusBar", &StatusBar}, std::pair{"FrmTastiComuni", &FrmTastiComuni}, std::pair{"MsgBox", &MsgBox},
        std::pair{"FrmPrestazioni", &FrmPrestazioni}})
    GraficiProva::CaricaSezione(nome, *sezione);
  for (auto* t : {&Generale::AltezzaLuciAngolo, &Generale::AreaLuciAngolo}) std::fill(t->begin(), t->end(), 0.0f);
}

// A curve of test t in the graph store: n points, X from x0 by dx in channel asse, Y = a
// + b * X in Y slot 1.
inline void Curva(int t, int n, float x0, float dx, float a, float b, int asse = 1) {
  Grafici::DatiCurva& c = Grafici::ArchivioCurve[size_t(t)][1];
  c.NumeroPunti = static_cast<int16_t>(n);
  c.Canali[size_t(asse)].Arrotondamento = "100";
  for (int j = 1; j <= n; ++j) {
    const float x = x0 + dx * static_cast<float>(j - 1);
    c.Canali[size_t(asse)].Valori[size_t(j)] = x;
    c.Canali[4].Valori[size_t(j)] = a + b * x;
  }
}

} // namespace TabelleProva

class TabelleTest : public ::testing::Test {
protected:
  void SetUp() override { TabelleProva::AzzeraStato(); }
};
