/*
 * Builds the port-height or port-area grid of one test: ColonneLuci picks the columns from the
 * ports present, then CostruisciTabellaLuci writes two header rows and one data row per step of
 * quarter degrees, each value read from the port table and scaled to the user's unit.
 */
#include "tables/TabellaLuci.h"

#include <algorithm>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "project/Prove.h"

namespace Tabelle {

namespace L = LOADTXT2;

namespace {
const char* const FormatoAngolo = "##0.00";

int Unita(GenereLuci g) { return g == GenereLuci::Altezze ? Generale::UnitaLunghezza : Generale::UnitaSuperficie; }
const std::vector<float>& Sorgente(GenereLuci g) {
  return g == GenereLuci::Altezze ? Generale::AltezzaLuciAngolo : Generale::AreaLuciAngolo;
}
} // namespace

int PassoQuartiDiGrado(int opzione) {
  static constexpr int passi[5] = {1, 2, 4, 20, 40};
  // An option outside 0..4 takes the nearest end: 7 gives 40 quarters, 10 degrees.
  return passi[std::clamp(opzione, 0, 4)];
}

std::string TitoloTabellaLuci(GenereLuci genere) {
  return genere == GenereLuci::Altezze ? L::Testo(L::FrmConfLuci, 18) : L::Testo(L::FrmConfLuci, 63);
}

std::vector<ColonnaLuci> ColonneLuci(GenereLuci genere, int16_t prova) {
  const DatiProva& p = Generale::Prove[size_t(std::clamp<int>(prova, 1, 6))];
  auto presente = [&p](int tipo) { return p.Luci[size_t(tipo)].Presente != 0; };
  const std::string unita = Generale::EtichettaUnita[size_t(Unita(genere))];
  const std::string travaso = L::Testo(L::Quantity, 28);
  std::vector<ColonnaLuci> c;
  // The angle, main exhaust and first transfer columns appear only when both the main exhaust and
  // the first transfer are present.
  const bool blocco = presente(LuceScaricoPrincipale) && presente(LuceTravaso1);
  if (blocco) {
    c.push_back({0, L::Testo(L::Quantity, 25), "[\xB0]"});
    c.push_back({1, L::Testo(L::Quantity, 26), unita});
  }
  if (presente(LuceScaricoAusiliario)) c.push_back({2, L::Testo(L::Quantity, 27), unita});
  if (blocco) c.push_back({3, travaso + " 1\xB0", unita});
  if (presente(LuceTravaso2)) c.push_back({4, travaso + " 2\xB0", unita});
  if (presente(LuceTravaso3)) c.push_back({5, travaso + " 3\xB0", unita});
  if (presente(LuceBoost)) c.push_back({6, L::Testo(L::FrmConfLuci, 6), unita});
  if (presente(LuceAspirazione)) c.push_back({7, L::Testo(L::Quantity, 29), unita});
  return c;
}

DatiGriglia CostruisciTabellaLuci(GenereLuci genere, int16_t prova, int passoQuarti) {
  const int t = std::clamp<int>(prova, 1, 6);
  const std::vector<ColonnaLuci> colonne = ColonneLuci(genere, prova);
  const int n = static_cast<int>(colonne.size());
  // At least one column, so a test with no port present still gives a grid.
  DatiGriglia g(std::max(n, 1));
  if (n <= 6) {
    g.SetColWidth(0, 1500);
    for (int k = 1; k < g.Cols(); ++k) g.SetColWidth(k, 1000);
  } else {
    g.SetColWidth(0, 1000);
    for (int k = 1; k < n; ++k) g.SetColWidth(k, 900);
  }
  const int q = Unita(genere);
  const float fattore = Generale::FattoreUnita[size_t(q)];
  const std::string& formato = Generale::FormatoUnita[size_t(q)];
  const std::vector<float>& tabella = Sorgente(genere);
  auto unisci = [&colonne](auto cella) {
    std::string riga;
    for (size_t k = 0; k < colonne.size(); ++k) {
      if (k > 0) riga += '\t';
      riga += cella(colonne[k]);
    }
    return riga;
  };
  g.SetRows(0);
  g.AddItem(unisci([](const ColonnaLuci& c) { return c.Titolo; }));
  g.AddItem(unisci([](const ColonnaLuci& c) { return c.Unita; }));
  // A step below 1 acts as 1, so the loop always advances; with step 4, rows fall at s = 0, 4, 8,
  // shown as 0, 1, 2 degrees.
  const int passo = std::max(1, passoQuarti);
  for (int s = 0; s <= Generale::UltimaRiga; s += passo) {
    g.AddItem(unisci([&](const ColonnaLuci& c) {
      if (c.Gruppo == 0) return Generale::FormattaNumero(s / 4.0, FormatoAngolo);
      return Generale::FormattaNumero(tabella[Generale::IndiceLuci(s, c.Gruppo, t)] * fattore, formato);
    }));
  }
  // The two fixed rows are the title and unit rows added first after SetRows(0).
  g.FixedRows = 2;
  g.FixedCols = 1;
  for (int k = 0; k < g.Cols(); ++k) g.SetCentrata(k, true);
  return g;
}

} // namespace Tabelle
