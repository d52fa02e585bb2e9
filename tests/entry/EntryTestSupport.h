#pragma once
// Clean program state for the data-entry and timing tests: every text section holds
// "[Section] n" placeholders (so messages can be checked by their text numbers),
// internal units, empty tests.
#include <QLineEdit>
#include <QTest>
#include <string>

#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/PercorsoDati.h"
#include "ports/LuciTabelle.h"
#include "project/CalcoliVariabili.h"
#include "project/Prove.h"

namespace EntryTest {

inline void TestiSegnaposto() {
  for (const auto& s : LOADTXT2::SezioniTesti()) {
    s.Testi->assign(200, "");
    for (int n = 1; n < 200; ++n)
      (*s.Testi)[static_cast<size_t>(n)] = "[" + std::string(s.Nome) + "] " + std::to_string(n);
  }
}

inline void Unita(int lunghezza = 0) {
  Generale::SceltaUnita.fill(0);
  Generale::SceltaUnita[Generale::UnitaLunghezza] = static_cast<int16_t>(lunghezza);
  Generale::CostruisciTabellaUnita();
}

inline void AzzeraStato() {
  TestiSegnaposto();
  for (auto& p : Generale::Prove) p = DatiProva{};
  Generale::ProvaCorrente = 1;
  Generale::FileCaricato = 0;
  Generale::ModoConfronto = 0;
  Generale::DatiPresenti = 0;
  Generale::ProvaSalvata.fill(-1);
  Generale::PaginaReport = 0;
  Entry::Servizi = {};
  Entry::AlTermine = nullptr;
  LUCI::LarghezzaLuceTravaso1 = LUCI::SecondaLarghezzaLuceTravaso1 = LUCI::TerzaLarghezzaLuceTravaso1 = 0;
}

// Types a text into a box as the user would, over what it held.
inline void Scrivi(QLineEdit* c, const char* testo) {
  c->selectAll();
  QTest::keyClick(c, Qt::Key_Backspace);
  QTest::keyClicks(c, testo);
}

// Test 1 as the intake page finds it after the crank and port pages: bore 54 mm, stroke
// 54.4 mm (124.6 cm3), three transfer pairs 20 mm wide.
inline void ManovellaETravasi() {
  DatiProva& p = Generale::Prove[1];
  p.Manovellismo.Alesaggio = 54;
  p.Manovellismo.Corsa = 54.4f;
  p.Manovellismo.LunghezzaBiella = 110;
  p.Manovellismo.RegimeStudio = 9000;
  Calcoli::Cilindrata = 124.6e3f;
  for (int l : {LuceTravaso1, LuceTravaso2, LuceTravaso3}) {
    p.Luci[static_cast<size_t>(l)].Presente = -1;
    p.Luci[static_cast<size_t>(l)].Larghezza = 20;
  }
}

// Test 1 as the exhaust page finds it: a main exhaust 40 mm wide opening 84 degrees before
// BDC, a first transfer 20 mm wide.
inline void ScaricoETravaso() {
  Generale::Prove[1].Luci[LuceScaricoPrincipale].Larghezza = 40;
  Generale::Prove[1].Luci[LuceScaricoPrincipale].AngoloApertura = 84;
  Generale::Prove[1].Luci[LuceTravaso1].Larghezza = 20;
}

inline std::string Messaggio(const std::string& nome) { return "[MsgBox] 1: " + nome + ". [MsgBox] 2"; }
// The refusal that gives the range the box takes ("[a; b] unit").
inline std::string Messaggio(const std::string& nome, const std::string& ammesso) {
  return "[MsgBox] 1: " + nome + ". [MsgBox] 18: " + ammesso + ". [MsgBox] 2";
}

} // namespace EntryTest
