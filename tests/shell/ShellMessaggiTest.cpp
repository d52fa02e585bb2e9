// The range messages of every page, in the program's own words: each box's rules made to
// fail one after the other, every message read for a word said twice in a row and for
// its full stop before the closing request.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "ShellTestSupport.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "entry/RegoleDati.h"
#include "graphs/FunzioniGrafici.h"
#include "graphs/GraficiCurve.h"
#include "platform/Text.h"
#include "portlayout/DistanzeRegole.h"
#include "portlayout/EditorContorno.h"
#include "ports/LuciTabelle.h"
#include "portshape/ProgettoLuce.h"
#include "project/OpzioniGrafici.h"
#include "simulation/PagineSimulazione.h"
#include "timing/DiagrammaDistribuzione.h"

namespace {

using Generale::Lettura;

// What is wrong with a message: a word, or a run of words, said twice in a row (letters
// compared, case and punctuation aside), or no full stop before the closing request.
std::string Difetto(const std::string& m) {
  std::vector<std::string> parole;
  size_t i = 0;
  while (i < m.size()) {
    // find gives npos at the last word, so min makes the end the message's size and the loop stops
    // after it; for example, "a b" gives "a" (0 to 1), then "b" (2 to 3), then i becomes 4.
    const size_t fine = std::min(m.find(' ', i), m.size());
    std::string parola;
    // Only letters, digits and bytes from 0x80 up are kept, so Latin-1 accented letters count as
    // letters and punctuation glued to a word is ignored.
    for (char c : m.substr(i, fine - i))
      if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) parola += c;
    // A token of punctuation alone is dropped, so "the - the" still reads as a word said twice;
    // upper case makes "The the" match too.
    if (!parola.empty()) parole.push_back(Platform::UCase(parola));
    i = fine + 1;
  }
  // Each start a and run length n with room for two copies compares the n words with the n that
  // follow; "A B A B" fails at a=0, n=2, and the first run found is the one reported.
  for (size_t a = 0; a < parole.size(); ++a)
    for (size_t n = 1; a + 2 * n <= parole.size(); ++n)
      if (std::equal(parole.begin() + a, parole.begin() + a + n, parole.begin() + a + n)) {
        std::string run;
        for (size_t k = a; k < a + n; ++k) run += (run.empty() ? "" : " ") + parole[k];
        return "\"" + run + "\" twice";
      }
  const std::string chiusa = ". " + LOADTXT2::Testo(LOADTXT2::MsgBox, 2);
  // The size test comes first because m.size() - chiusa.size() would wrap for a shorter message
  // and compare would throw.
  if (m.size() < chiusa.size() || m.compare(m.size() - chiusa.size(), chiusa.size(), chiusa) != 0)
    return "no full stop before \"" + LOADTXT2::Testo(LOADTXT2::MsgBox, 2) + "\"";
  // An empty string means the message has no fault.
  return {};
}

// A result that is not a refusal gives an empty text, which Aggiungi then drops.
template <class G> std::string Messaggio(const Entry::Esito<G>& e) {
  const auto* r = std::get_if<Entry::Rifiuto>(&e);
  return r ? r->messaggio : std::string();
}

struct Messaggi : ShellTest::Fixture {
  // A set, so a message given by several cases is read once, and the count checked at the end is
  // of distinct messages.
  std::set<std::string> raccolti;
  void Aggiungi(const std::string& m) {
    if (!m.empty()) raccolti.insert(m);
  }
  // Each box of a page in turn holds a value no rule takes, the others their valid text.
  template <size_t N, class F> void OgniCasella(std::array<Lettura, N> validi, F controlla) {
    // Each of the N boxes in turn, at both extremes, gives 2N checks; for N = 4 that is 8.
    for (size_t k = 0; k < N; ++k)
      for (const char* sbagliato : {"-99999", "99999"}) {
        auto t = validi;
        t[k] = sbagliato;
        Aggiungi(controlla(t));
      }
  }
};

TEST_F(Messaggi, EveryPagesRangeMessagesSayEachWordOnceAndEndWithAFullStop) {
  // Every unit choice is reset to 0 and the unit table rebuilt before any check formats a value.
  Generale::SceltaUnita.fill(0);
  Generale::CostruisciTabellaUnita();
  using namespace Entry;

  OgniCasella<4>({"54", "54", "110", "14000"}, [](const auto& t) { return Messaggio(ControllaManovellismo(t, 1)); });

  LimitiLamelle ll;
  ll.RaggioLuceMassimo = 7.5f;
  ll.AltezzaStopMinima = 5;
  ll.AltezzaStopMassima = 9;
  // The same limits and empty data serve every reed-page case; only the texts change.
  auto lamelle = [&ll](const std::array<Lettura, 11>& t) {
    return Messaggio(ControllaLamelle(t, {}, ll, 1, DatiLamelle{}));
  };
  const std::array<Lettura, 11> petali{"4", "4", "17", "0.25", "15", "30", "0.5", "32", "30", "7", "60"};
  OgniCasella<11>(petali, lamelle);
  // The rules that tie two boxes together.
  for (auto [k, v] : {std::pair{1, "6"}, {4, "17"}, {5, "32"}, {7, "8"}}) {
    auto t = petali;
    t[size_t(k)] = v;
    if (k == 7) t[5] = "5";
    Aggiungi(lamelle(t));
  }

  DatiProva p;
  // Four ports present at 18 mm, so NumeroTravasi counts them before the feed limits are computed.
  for (int k : {LuceTravaso1, LuceTravaso2, LuceTravaso3, LuceBoost}) {
    p.Luci[size_t(k)].Presente = -1;
    p.Luci[size_t(k)].Larghezza = 18;
  }
  p.Alimentazione.NumeroTravasi = NumeroTravasi(p);
  for (int16_t valvola : {0, -1}) {
    p.Luci[LuceAspirazione].ValvolaRotante = valvola;
    const LimitiAlimentazione la = CalcolaLimitiAlimentazione(54, 124000, p);
    TestiAlimentazione buoni;
    buoni.dati = {"32", "180", "15", "520", "15"};
    buoni.lunghezzaTravasi = "70";
    buoni.larghezze = {"16", "16", "16"};
    buoni.angoli = {"2", "2", "2", "2"};
    // This list only gives the count; the copy's own pointers below must be built in the same
    // order so that index k names the same box.
    std::vector<Lettura*> caselle;
    for (auto& d : buoni.dati) caselle.push_back(&d);
    caselle.push_back(&buoni.lunghezzaTravasi);
    for (auto& d : buoni.larghezze) caselle.push_back(&d);
    for (auto& d : buoni.angoli) caselle.push_back(&d);
    for (size_t k = 0; k < caselle.size(); ++k) {
      TestiAlimentazione t = buoni;
      // Pointers into t, not into buoni, so each case changes one box of its own copy.
      std::vector<Lettura*> c{&t.dati[0], &t.dati[1], &t.dati[2], &t.dati[3], &t.dati[4], &t.lunghezzaTravasi};
      for (auto& d : t.larghezze) c.push_back(&d);
      for (auto& d : t.angoli) c.push_back(&d);
      *c[k] = "-99999";
      Aggiungi(Messaggio(ControllaAlimentazione(t, la, p, 1, 1)));
    }
  }

  OgniCasella<5>({"8.46", "10", "13", "0.85", "44000"},
                 [](const auto& t) { return Messaggio(ControllaCombustione(t, {})); });

  {
    DatiLuce scarico, travaso;
    scarico.Larghezza = 36;
    // Timed as the road to the exhaust page has it: the minimum phase's range follows it.
    scarico.AngoloApertura = 84;
    travaso.Larghezza = 20;
    PaginaScarico base;
    // Each case below starts from a copy of this loaded page, so only one box is out at a time.
    base.Carica(DatiScarico{}, scarico, travaso);
    base.testi.fasaturaVariabile = true;
    const std::pair<CasellaScarico, int> caselle[] = {
        {CasellaScarico::Dati, 0},      {CasellaScarico::Dati, 1},      {CasellaScarico::Dati, 2},
        {CasellaScarico::Dati, 3},      {CasellaScarico::Dati, 4},      {CasellaScarico::Dati, 5},
        {CasellaScarico::LCilindro, 0}, {CasellaScarico::DIniziale, 0}, {CasellaScarico::DFinaleIniziale, 0},
        {CasellaScarico::LIniziale, 0}, {CasellaScarico::LCentrale, 0}, {CasellaScarico::LFinale, 0},
        {CasellaScarico::DDiv, 1},      {CasellaScarico::LDiv, 2},      {CasellaScarico::DConv, 1},
        {CasellaScarico::LConv, 1}};
    for (auto [c, k] : caselle) {
      PaginaScarico s = base;
      // Imposta is given the page copy, so s.limiti is passed on together with s.testi.
      s.Imposta(c, k, "99999");
      Aggiungi(Messaggio(ControllaScarico(s.testi, s.limiti, 1, DatiScarico{})));
    }
  }

  // An empty name stays empty and is then dropped, as with a check that refuses nothing.
  auto nome = [](const std::string& n) { return n.empty() ? n : Generale::MessaggioValoreErrato(n); };
  auto conIntervallo = [](const auto& e) { return e.nome.empty() ? e.nome : Generale::MessaggioValoreErrato(e.nome, e.condizione); };
  // Both comparison settings and both power modes give 4 passes over 7 boxes, up to 56 checks
  // before duplicates merge.
  for (int16_t confronto : {0, -1})
    for (bool potenza : {true, false})
      OgniCasella<7>({"20", "1020", "50", "9750", "450", "0", "0"},
                     [&](const auto& t) { return conIntervallo(Prest::ControllaTaratura(t, confronto, potenza)); });
  {
    const std::array<std::string, 3> buoni{"2000", "12000", "250"};
    Prest::LimitiRegimi l;
    // The limits are derived from the valid texts first, so each box refused below is measured
    // against ranges the other boxes allow.
    l.RegimeFinaleMinimo = Prest::RegimeFinaleMinimo(buoni[0]);
    Prest::LimitiPasso(buoni[0], buoni[1], l);
    for (size_t k = 0; k < 3; ++k) {
      auto t = buoni;
      t[k] = "-99999";
      Aggiungi(conIntervallo(Prest::ControllaRegimi(t, l)));
    }
  }

  OgniCasella<Distanze::NumeroCaselle>({"3.5", "2", "2", "2", "2", "2", "3"},
                                       [](const auto& t) { return Messaggio(Distanze::Controlla(t, "0", 18)); });

  // Forms 0 to 6 with each of the first four dimensions out of range; a case the check takes adds
  // nothing.
  for (int16_t forma = 0; forma <= 6; ++forma)
    for (int k : {0, 1, 2, 3}) {
      ProgettoLuce::Maschera m;
      m.Dati = {"40", "20", "30", "30", "3", "4", "2", "3", "4", "5"};
      m.Dati[size_t(k)] = "99999";
      m.FormaScelta = forma;
      m.LimiteAltezza = 60;
      m.LimiteLarghezza = 54;
      if (const auto e = ProgettoLuce::ControlloVariabili(m, 1))
        Aggiungi(Generale::MessaggioValoreErrato(e->Nome, Generale::CondizioneIntervallo(e->Ambito),
                                                 !e->NomeComeScritto));
    }

  for (int16_t valvola : {0, -1}) {
    DatiProva d;
    // Every port present, so the timing check has every port's boxes to refuse.
    for (auto& l : d.Luci) l.Presente = -1;
    d.Luci[LuceAspirazione].ValvolaRotante = valvola;
    const Distribuzione::Testi buoni{"90", "120", "85", "110", "62", "130", "62", "130",
                                     "62", "130", "60", "130", "80", "170", "70"};
    for (size_t k = 0; k < buoni.size(); ++k) {
      auto t = buoni;
      t[k] = "-99999";
      Aggiungi(Messaggio(Distribuzione::Controlla(t, d)));
    }
  }

  for (int16_t errore : {int16_t{25}, int16_t{26}}) Aggiungi(nome(LOADTXT2::Testo(LOADTXT2::Curve, errore)));
  // Each triple makes one valve dimension small (0 or 1) beside valid others; a result of 0 means
  // no message.
  for (auto [w, h, d] : {std::tuple{0.0f, 20.0f, 50.0f}, {30.0f, 1.0f, 50.0f}, {30.0f, 20.0f, 1.0f}})
    if (const int n = EditorContorno::ControllaValvola(w, h, d, 54))
      Aggiungi(nome(LOADTXT2::Testo(LOADTXT2::ValvolaRotante, n)));
  for (const std::string& n :
       {LOADTXT2::Testo(LOADTXT2::FrmAlimentazione, 14), LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 71),
        LOADTXT2::Testo(LOADTXT2::Simulazione, 1)})
    Aggiungi(nome(n));

  // At least 91 distinct messages, so checks that stopped returning messages fail the test instead
  // of leaving nothing to read.
  EXPECT_GT(raccolti.size(), 90u) << "the pages' rules gave their messages";
  for (const std::string& m : raccolti) {
    const std::string d = Difetto(m);
    EXPECT_TRUE(d.empty()) << d << ": " << m;
  }
}

} // namespace
