// Confirming a window the user did not edit leaves the test exactly as it was, in every
// unit system: each box still showing a stored value gives that value back bit for bit,
// however its text rounds it, and the test is not marked changed.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "MotoriRiferimento.h"
#include "ShellTestSupport.h"
#include "core/GeneraleUnita.h"
#include "entry/FRMINS_ALIMENTAZIONE.h"
#include "entry/FRMINS_COMBUSTIONE.h"
#include "entry/FRMINS_LAMELLE.h"
#include "entry/FRMINS_MANOV.h"
#include "entry/FRMINS_SCARICO.h"
#include "entry/PercorsoDati.h"
#include "graphs/FunzioniGrafici.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "portlayout/AREE_LUCIQUALSIASI.h"
#include "portlayout/AREE_VALVOLA_ROTANTE.h"
#include "portlayout/DistanzeRegole.h"
#include "portshape/AREE_MENULUCI.h"
#include "project/Calcoli.h"
#include "project/ConfigurazioneLuci.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/ProveNonSalvate.h"
#include "project/ValoriProva.h"
#include "report/PREVIEW.h"
#include "report/Stampante.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmDatiTaratura.h"

namespace {

// A click as the pointer gives it: pressed and released on the window at the control's
// centre, so Qt itself finds the control under it.
void Clicca(QWidget* w) {
  ASSERT_TRUE(w->isVisible() && w->isEnabled()) << w->objectName().toStdString();
  QWidget* finestra = w->window();
  QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, {}, w->mapTo(finestra, w->rect().center()));
}

enum class Sistema { Metrico, Imperiale, Misto };

void Unita(Sistema s) {
  Generale::SceltaUnita.fill(0);
  if (s != Sistema::Metrico) Grafici::ConfermaUnita(Grafici::PresetUnita(1, {}), Generale::SceltaUnita);
  // Mixed: inches and Fahrenheit with kilowatts, cubic inches and newton metres.
  if (s == Sistema::Misto) {
    Generale::SceltaUnita[Generale::UnitaPressione] = 0;
    Generale::SceltaUnita[Generale::UnitaPotenza] = 2;
    Generale::SceltaUnita[Generale::UnitaCoppia] = 2;
  }
  Generale::CostruisciTabellaUnita();
}

const char* Nome(Sistema s) {
  return s == Sistema::Metrico ? "metric" : s == Sistema::Imperiale ? "imperial" : "mixed";
}

// One window: opened on the current test, confirmed with its own button, left alone.
struct Finestra {
  const char* nome;
  std::function<void()> conferma;
};

template <class P> std::function<void()> Pagina(QPushButton* P::*tasto) {
  return [tasto] {
    P p;
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    Clicca(p.*tasto);
    EXPECT_FALSE(p.isVisible()) << "the page went on";
  };
}

struct ConfermaInvariata : ShellTest::Fixture {
  TestSupport::ScriptedMessages msg;
  void SetUp() override {
    ShellTest::Fixture::SetUp();
    TestSupport::UseProgramFolder();
  }
  // Reference engine k as the program saves it, every page once confirmed in metric units.
  void Motore(int k) {
    Generale::SceltaUnita.fill(0);
    Generale::CostruisciTabellaUnita();
    DatiProva p;
    Banco::CreaMotore(k, p);
    Generale::Prove[1] = p;
    Generale::ProvaCorrente = 1;
    std::string dir = LoadSaveFile::CartellaCorrente, nome = Banco::Motori[k].file;
    int16_t slot = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(dir, nome, slot));
    LUCI::ApriProva(dir, nome);
    ASSERT_EQ(Generale::FileCaricato, -1);
  }
  // Values whose texts round in some unit: the boxes show them shortened.
  static void ValoriScomodi() {
    DatiProva& p = Generale::Prove[1];
    p.Manovellismo.Corsa = 54.5f;
    p.Manovellismo.LunghezzaBiella = 110.3f;
    p.Lamelle.LarghezzaPetalo = 17.3f;
    p.Lamelle.Spessore = 0.33f;
    p.Alimentazione.DiametroVenturi = 28.3f;
    p.Alimentazione.AnticipoValvolaRotante = 12.25f;
    p.Alimentazione.LunghezzaCondottoAspirazione = 180.7f;
    p.Alimentazione.VolumeCarter = 523.7f;
    p.Combustione.RapportoCompressione = 8.4625f;
    p.Combustione.RendimentoCombustione = 0.8523f;
    p.Scarico.LunghezzaIniziale = 150.3f;
    p.Scarico.DiametroInizialeIngresso = 30.1f;
    p.Scarico.LunghezzeDivergente[1] = 201.7f;
    p.Scarico.LunghezzaTotale = Calcoli::TotaleScarico(p.Scarico);
    DatiSimulazione& s = p.Simulazione;
    s.TemperaturaAmbiente = 21.3f;
    s.PressioneAmbiente = 987.0f;
    s.UmiditaRelativa = 47.25f;
    s.TemperaturaScaricoTaratura = 452.5f;
    s.PotenzaBanco = 20.3f;
    s.CoppiaBanco = 1.37f;
    for (size_t k : {size_t(LuceScaricoPrincipale), size_t(LuceAspirazione)}) p.Luci[k].Larghezza += 0.3f;
    p.Luci[LuceAspirazione].DistanzaAsse += 0.3f;
    p.DistanzeInserite = -1;
    const auto aperte = Distanze::Aperte(p);
    const Distanze::Valori scomode = {2.7f, 2, 2.2f, 2.3f, 5.3f, 2.1f, 3.3f};
    for (size_t k = 0; k < scomode.size(); ++k) LUCI::DistanzeProva(1)[k] = aperte[k] || k == 1 ? scomode[k] : 0;
    // What the groups' loaders derive from them, as a store would leave it.
    Calcoli::CaricaDatiManovellismo(1);
    Calcoli::AggiornaCinematica(1);
    Calcoli::CaricaDatiLamelle(1);
    Calcoli::CalcolaFrequenzaLamelle(1);
    Calcoli::CaricaDatiAlimentazione(1);
    Calcoli::CaricaDatiCombustione(1);
    Calcoli::CaricaDatiScarico(1);
    Calcoli::CaricaDatiSimulazione(1);
  }
  // Confirms each window once in metric units (the test as the pages store it), gives the
  // test values that round, then confirms each window again in every unit system.
  template <size_t N> void Verifica(int motore, const Finestra (&pagine)[N]) {
    ASSERT_NO_FATAL_FAILURE(Motore(motore));
    for (const Finestra& f : pagine) f.conferma();
    ASSERT_TRUE(msg.Shown().empty()) << msg.Shown().front().prompt;
    ValoriScomodi();
    const DatiProva prova = Generale::Prove[1];
    const auto distanze = LUCI::DistanzeProva(1);
    for (Sistema s : {Sistema::Metrico, Sistema::Imperiale, Sistema::Misto})
      for (const Finestra& f : pagine) {
        SCOPED_TRACE(std::string(f.nome) + ", " + Nome(s));
        Unita(s);
        Generale::Prove[1] = prova;
        LUCI::DistanzeProva(1) = distanze;
        Generale::ProvaSalvata[1] = -1;
        f.conferma();
        // What the window was opened on: the bench modes and the port shape set their
        // own flags and selection first.
        DatiProva atteso = prova;
        atteso.Simulazione.ConfrontoBanco = Generale::Prove[1].Simulazione.ConfrontoBanco;
        atteso.Simulazione.TaraturaSuPotenza = Generale::Prove[1].Simulazione.TaraturaSuPotenza;
        atteso.Luci[LuceScaricoPrincipale].Lato = Generale::Prove[1].Luci[LuceScaricoPrincipale].Lato;
        atteso.Luci[LuceAspirazione].Lato = Generale::Prove[1].Luci[LuceAspirazione].Lato;
        const DatiProva confermata = Generale::Prove[1];
        Generale::Prove[1] = atteso;
        const QByteArray prima = Entry::Impronta(1);
        Generale::Prove[1] = confermata;
        EXPECT_TRUE(Entry::Impronta(1) == prima) << "stored values changed:" << Differenze(atteso, confermata);
        EXPECT_EQ(LUCI::DistanzeProva(1), distanze);
        EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "the test is marked changed";
        EXPECT_TRUE(msg.Shown().empty()) << msg.Shown().front().prompt;
        msg.Clear();
      }
  }
  // The groups of the record that differ, to say which page changed what.
  static std::string Differenze(const DatiProva& a, const DatiProva& b) {
    std::string r;
    auto impronta = [](const DatiProva& x) {
      const DatiProva salvata = Generale::Prove[1];
      Generale::Prove[1] = x;
      const QByteArray i = Entry::Impronta(1);
      Generale::Prove[1] = salvata;
      return i;
    };
    auto gruppo = [&](const char* nome, auto campo) {
      DatiProva c = a;
      campo(c) = campo(const_cast<DatiProva&>(b));
      if (impronta(c) != impronta(a)) r += std::string(" ") + nome;
    };
    gruppo(
        "crank", [](DatiProva & x) -> auto& { return x.Manovellismo; });
    gruppo(
        "combustion", [](DatiProva & x) -> auto& { return x.Combustione; });
    gruppo(
        "reed", [](DatiProva & x) -> auto& { return x.Lamelle; });
    gruppo(
        "intake", [](DatiProva & x) -> auto& { return x.Alimentazione; });
    gruppo(
        "exhaust", [](DatiProva & x) -> auto& { return x.Scarico; });
    gruppo(
        "ports", [](DatiProva & x) -> auto& { return x.Luci; });
    gruppo(
        "simulation", [](DatiProva & x) -> auto& { return x.Simulazione; });
    gruppo(
        "name", [](DatiProva & x) -> auto& { return x.NomeFile; });
    return r;
  }
};

// Every data page, the calibration page in both modes, the speed-range page, the
// distances page and the port shape dialog, in metric, imperial and mixed units.
TEST_F(ConfermaInvariata, EveryPageInEveryUnitSystemKeepsTheTestAsItWas) {
  const Finestra pagine[] = {
      {"crank", Pagina<FRMINS_MANOV>(&FRMINS_MANOV::CmdNext)},
      {"reed", Pagina<FRMINS_LAMELLE>(&FRMINS_LAMELLE::CmdNext)},
      {"intake", Pagina<FRMINS_ALIMENTAZIONE>(&FRMINS_ALIMENTAZIONE::CmdNext)},
      {"combustion", Pagina<FRMINS_COMBUSTIONE>(&FRMINS_COMBUSTIONE::CmdNext)},
      {"exhaust", Pagina<FRMINS_SCARICO>(&FRMINS_SCARICO::CmdNext)},
      {"distances", Pagina<AREE_DISPOLUCI>(&AREE_DISPOLUCI::CmdNext)},
      {"calibration", Pagina<FrmDatiTaratura>(&FrmDatiTaratura::CmdOK)},
      {"calibration, bench power",
       [] {
         Generale::Prove[1].Simulazione.ConfrontoBanco = -1;
         Generale::Prove[1].Simulazione.TaraturaSuPotenza = -1;
         Pagina<FrmDatiTaratura> (&FrmDatiTaratura::CmdOK)();
       }},
      {"calibration, bench torque",
       [] {
         Generale::Prove[1].Simulazione.ConfrontoBanco = -1;
         Generale::Prove[1].Simulazione.TaraturaSuPotenza = 0;
         Pagina<FrmDatiTaratura> (&FrmDatiTaratura::CmdOK)();
       }},
      {"speed range", Pagina<FRMDATISIMULAZIONE>(&FRMDATISIMULAZIONE::CmdOK)},
      {"port shape",
       [] {
         DatiLuce& l = Generale::Prove[1].Luci[LuceScaricoPrincipale];
         l.Lato = "C";
         AREE_MENULUCI d;
         d.show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
         if (l.Forma >= 1 && l.Forma <= 6) Clicca(d.CmdForma[size_t(l.Forma - 1)]);
         Clicca(d.CmdOK);
         EXPECT_FALSE(d.isVisible());
       }},
  };
  Verifica(1, pagine);
}

// The rotary-valve engine: its valve page (whose OK goes on to the outline editor, closed
// here) and the intake page with the valve's opening.
TEST_F(ConfermaInvariata, RotaryValvePagesKeepTheTestAsItWas) {
  const Finestra pagine[] = {
      {"intake", Pagina<FRMINS_ALIMENTAZIONE>(&FRMINS_ALIMENTAZIONE::CmdNext)},
      {"rotary valve",
       [] {
         TestSupport::QuandoAperta<AREE_LUCIQUALSIASI>([](AREE_LUCIQUALSIASI& e) { e.reject(); });
         AREE_VALVOLA_ROTANTE v;
         v.show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
         Clicca(v.CmdOK);
         EXPECT_FALSE(v.isVisible());
       }},
  };
  Verifica(2, pagine);
}

// The page layout's graph area is in centimetres whatever the units: its OK without an
// edit keeps the limits as they were, awkward hundredths included.
TEST_F(ConfermaInvariata, PageLayoutOkKeepsTheGraphArea) {
  PaginaStampa& p = Grafici::Opzioni.Stampa;
  for (Sistema s : {Sistema::Metrico, Sistema::Imperiale, Sistema::Misto}) {
    SCOPED_TRACE(Nome(s));
    Unita(s);
    Grafici::ImpostaPaginaPredefinita(); // the layout for this paper, then limits of the user's
    p.Sinistro[AreaGrafico] = 1.27f;
    p.Destro[AreaGrafico] = 19.83f;
    p.Superiore[AreaGrafico] = 2.35f;
    p.Inferiore[AreaGrafico] = 13.07f;
    PREVIEW w(nullptr);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const PaginaStampa prima = p;
    EXPECT_EQ(prima.Inferiore[AreaGrafico], 13.07f);
    Clicca(w.CMDOK2);
    EXPECT_EQ(p.Sinistro, prima.Sinistro);
    EXPECT_EQ(p.Destro, prima.Destro);
    EXPECT_EQ(p.Superiore, prima.Superiore);
    EXPECT_EQ(p.Inferiore, prima.Inferiore);
  }
}

} // namespace
