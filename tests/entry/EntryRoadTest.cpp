// The data-entry road and the frame steps every page shares.
#include <deque>
#include <gtest/gtest.h>
#include <map>

#include "EntryTestSupport.h"
#include "entry/PercorsoDati.h"
#include "entry/RegoleDati.h"
#include "project/Calcoli.h"

using namespace Entry;

namespace {

class EntryRoad : public ::testing::Test {
protected:
  // Each test registers the pages its road may open, and no others: a main window built
  // by an earlier test in the same process leaves its own pages registered.
  void SetUp() override {
    EntryTest::AzzeraStato();
    RimuoviPagine();
  }
  void TearDown() override { RimuoviPagine(); }
  // Removes every page whose enum value lies from Configurazione to Taratura inclusive, so a page
  // outside that span would stay registered.
  static void RimuoviPagine() {
    for (int p = static_cast<int>(Pagina::Configurazione); p <= static_cast<int>(Pagina::Taratura); ++p)
      RimuoviPagina(static_cast<Pagina>(p));
  }
};

// A page check that always passes: it checks bore 54, stroke 54, rod 110 and 14000, stores the
// result in the current test's crank and loads its kinematics; std::get throws if the check yields
// anything but the values.
bool CrankOk() {
  const auto e = ControllaManovellismo({"54", "54", "110", "14000"}, 1);
  MemorizzaManovellismo(Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)].Manovellismo,
                        std::get<ValoriManovellismo>(e));
  Calcoli::CaricaDatiManovellismo(Generale::ProvaCorrente);
  return true;
}

// Stand-in pages: each shows itself (records the depth) and takes the step scripted for it.
struct Pagine {
  std::deque<Passo> copione;
  std::vector<Pagina> visitate;
  int profonditaMassima = 0;
  void Registra(Pagina p) {
    RegistraPagina(p, [this, p] {
      visitate.push_back(p);
      profonditaMassima = std::max(profonditaMassima, PagineAperte());
      if (copione.empty()) return Pagina::Nessuna; // Close
      const Passo s = copione.front();
      copione.pop_front();
      // The check passed always succeeds, so the step alone decides the next page; no page, as for
      // Save or Data, closes it.
      const auto dopo = EseguiPasso(p, s, [] { return true; });
      return dopo.value_or(Pagina::Nessuna);
    });
  }
  void RegistraTutte() {
    for (Pagina p :
         {Pagina::Configurazione, Pagina::Manovellismo, Pagina::Distribuzione, Pagina::DistanzeLuci,
          Pagina::SviluppoLuci, Pagina::Lamelle, Pagina::Alimentazione, Pagina::Combustione, Pagina::Scarico})
      Registra(p);
  }
};

TEST_F(EntryRoad, NextAndPreviousWalkThePagesOneAtATime) {
  Pagine pagine;
  pagine.RegistraTutte();
  int termini = 0;
  AlTermine = [&] { ++termini; };
  // Eight Avanti take Configurazione to Scarico, the ninth page; eight Indietro come back, and the
  // empty script then closes Configurazione: 17 visits in all.
  pagine.copione.assign(8, Passo::Avanti);
  pagine.copione.insert(pagine.copione.end(), 8, Passo::Indietro);
  Percorri(Pagina::Configurazione);
  const std::vector<Pagina> attese{
      Pagina::Configurazione, Pagina::Manovellismo,  Pagina::Distribuzione, Pagina::DistanzeLuci, Pagina::SviluppoLuci,
      Pagina::Lamelle,        Pagina::Alimentazione, Pagina::Combustione,   Pagina::Scarico,      Pagina::Combustione,
      Pagina::Alimentazione,  Pagina::Lamelle,       Pagina::SviluppoLuci,  Pagina::DistanzeLuci, Pagina::Distribuzione,
      Pagina::Manovellismo,   Pagina::Configurazione};
  EXPECT_EQ(pagine.visitate, attese);
  EXPECT_EQ(pagine.profonditaMassima, 1);
  EXPECT_EQ(PagineAperte(), 0);
  EXPECT_EQ(termini, 1);
}

// Starting at Combustione, the steps go Avanti, Indietro and so on, between Combustione and
// Scarico; 50 steps plus the closing showing make 51 visits.
TEST_F(EntryRoad, FiftyBackAndForthStepsKeepOneModalLoop) {
  Pagine pagine;
  pagine.RegistraTutte();
  for (int i = 0; i < 50; ++i) pagine.copione.push_back(i % 2 ? Passo::Indietro : Passo::Avanti);
  Percorri(Pagina::Combustione);
  EXPECT_EQ(pagine.visitate.size(), 51u);
  EXPECT_EQ(pagine.profonditaMassima, 1);
}

// Only Scarico is registered, so Avanti stores its group, then finds no page to open and ends the
// road.
TEST_F(EntryRoad, StepTowardsAPageNotBuiltEndsTheRoad) {
  Pagine pagine;
  pagine.Registra(Pagina::Scarico);
  pagine.copione = {Passo::Avanti};
  Percorri(Pagina::Scarico);
  EXPECT_EQ(Generale::Prove[1].Scarico.Inserito, -1) << "the step ran before the road ended";
  EXPECT_EQ(pagine.visitate.size(), 1u);
}

// With no rotary valve on the intake port, Indietro from Alimentazione goes to Lamelle; with
// ValvolaRotante set to -1 it goes to SviluppoLuci.
TEST_F(EntryRoad, IntakePreviousLeadsToDevelopedViewOnlyWithRotaryValve) {
  Pagine pagine;
  pagine.RegistraTutte();
  pagine.copione = {Passo::Indietro};
  Percorri(Pagina::Alimentazione);
  EXPECT_EQ(pagine.visitate.back(), Pagina::Lamelle);

  Generale::Prove[1].Luci[LuceAspirazione].ValvolaRotante = -1;
  pagine.visitate.clear();
  pagine.copione = {Passo::Indietro};
  Percorri(Pagina::Alimentazione);
  EXPECT_EQ(pagine.visitate.back(), Pagina::SviluppoLuci);
}

// Avanti leads to Combustione, Indietro back to Alimentazione, and the second Indietro targets
// SviluppoLuci, already open beneath, so the inner road returns to it instead of stacking a second
// view.
TEST_F(EntryRoad, InnerRoadOverTheDevelopedViewEndsBackOnIt) {
  Generale::Prove[1].Luci[LuceAspirazione].ValvolaRotante = -1;
  Pagine pagine;
  pagine.Registra(Pagina::Alimentazione);
  pagine.Registra(Pagina::Combustione);
  int vista = 0;
  RegistraPagina(Pagina::SviluppoLuci, [&] {
    ++vista;
    // The view opens the intake page on top of itself; Previous there uncovers it.
    pagine.copione = {Passo::Avanti, Passo::Indietro, Passo::Indietro};
    Percorri(Pagina::Alimentazione);
    EXPECT_EQ(PagineAperte(), 1);
    return Pagina::Nessuna;
  });
  Percorri(Pagina::SviluppoLuci);
  EXPECT_EQ(vista, 1) << "no second developed view stacked over the first";
  EXPECT_EQ(pagine.visitate, (std::vector<Pagina>{Pagina::Alimentazione, Pagina::Combustione, Pagina::Alimentazione}));
  EXPECT_EQ(pagine.profonditaMassima, 2);
}

// The 54 by 54 mm crank sweeps π/4 × 5.4² × 5.4 ≈ 123.7 cm³, above the 120 checked; only the
// current test, slot 2, loses its saved flag.
TEST_F(EntryRoad, CrankNextSetsFlagTabCycleNameAndKinematics) {
  Generale::ProvaCorrente = 2;
  Generale::PaginaReport = 4;
  int menu = 0;
  Servizi.AbilitaMenu = [&] { ++menu; };
  const auto dopo = EseguiPasso(Pagina::Manovellismo, Passo::Avanti, CrankOk);
  ASSERT_TRUE(dopo);
  EXPECT_EQ(*dopo, Pagina::Distribuzione);
  const DatiProva& p = Generale::Prove[2];
  EXPECT_EQ(p.Manovellismo.Inserito, -1);
  EXPECT_EQ(p.GradiCiclo, 360);
  EXPECT_EQ(p.NomeFile, "[Tab] 3 02");
  EXPECT_EQ(Generale::PaginaReport, 0);
  EXPECT_GT(p.Manovellismo.Cilindrata, 120);
  EXPECT_EQ(menu, 1);
  EXPECT_EQ(Generale::ProvaSalvata[2], 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);

  // A file name already set is never changed.
  Generale::Prove[2].NomeFile = "mine";
  EseguiPasso(Pagina::Manovellismo, Passo::Avanti, CrankOk);
  EXPECT_EQ(Generale::Prove[2].NomeFile, "mine");
}

// Previous from the crank page leaves Inserito and the file name as they were, but still clears
// the saved flag; from Combustione it sets Inserito, the report tab and the default name.
TEST_F(EntryRoad, PreviousSetsTheFlagOnlyOnTheLaterPages) {
  EXPECT_EQ(EseguiPasso(Pagina::Manovellismo, Passo::Indietro, CrankOk), Pagina::Configurazione);
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Inserito, 0);
  EXPECT_EQ(Generale::Prove[1].NomeFile, "");
  EXPECT_EQ(Generale::ProvaSalvata[1], 0) << "the group was stored";

  EXPECT_EQ(EseguiPasso(Pagina::Combustione, Passo::Indietro, [] { return true; }), Pagina::Alimentazione);
  EXPECT_EQ(Generale::Prove[1].Combustione.Inserito, -1);
  EXPECT_EQ(Generale::PaginaReport, 4);
  EXPECT_EQ(Generale::Prove[1].NomeFile, "[Tab] 3 01");
}

// A failing check returns before anything is stored or saved; a passing Save stores the group,
// calls SalvaCome once and returns no page, keeping the page open.
TEST_F(EntryRoad, SaveAndFailingChecks) {
  int salvataggi = 0;
  Servizi.SalvaCome = [&] { ++salvataggi; };
  EXPECT_FALSE(EseguiPasso(Pagina::Scarico, Passo::Salva, [] { return false; }));
  EXPECT_EQ(salvataggi, 0);
  EXPECT_EQ(Generale::Prove[1].Scarico.Inserito, 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "a failed check changes nothing";

  EXPECT_FALSE(EseguiPasso(Pagina::Scarico, Passo::Salva, [] { return true; })) << "the page stays open";
  EXPECT_EQ(salvataggi, 1);
  EXPECT_EQ(Generale::Prove[1].Scarico.Inserito, -1);
  EXPECT_EQ(Generale::PaginaReport, 5);

  // Storing the same values again leaves a saved test saved.
  Generale::ProvaSalvata[1] = -1;
  EseguiPasso(Pagina::Scarico, Passo::Salva, [] { return true; });
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
}

// With no ApriRiepilogo service there is no summary, so Data stores nothing; once set, each page
// opens the report on its own tab, 2 for Lamelle and 0 for the crank.
TEST_F(EntryRoad, DataOpensTheReportOnThePagesTab) {
  EXPECT_FALSE(RiepilogoDisponibile());
  EXPECT_FALSE(EseguiPasso(Pagina::Lamelle, Passo::Dati, [] { return true; }));
  EXPECT_EQ(Generale::Prove[1].Lamelle.Inserito, 0) << "no report yet: Data does nothing";

  int scheda = -1;
  Servizi.ApriRiepilogo = [&] { scheda = Generale::PaginaReport; };
  EXPECT_FALSE(EseguiPasso(Pagina::Lamelle, Passo::Dati, [] { return true; }));
  EXPECT_EQ(scheda, 2);
  EXPECT_EQ(Generale::Prove[1].Lamelle.Inserito, -1);
  EseguiPasso(Pagina::Manovellismo, Passo::Dati, CrankOk);
  EXPECT_EQ(scheda, 0);
  EXPECT_EQ(Generale::Prove[1].GradiCiclo, 360);
}

} // namespace
