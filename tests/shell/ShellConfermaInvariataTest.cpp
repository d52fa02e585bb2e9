// Confirming a window the user did not edit leaves the test exactly as it was, in every
// unit system: each box still showing a stored value gives that value back bit for bit,
// however its text rounds it, and the test is not marked changed.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Path.h"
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
#include "project/CommonDialogForm.h"
#include "project/ConfigurazioneLuci.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/ProveNonSalvate.h"
#include "project/ValoriProva.h"
#include "report/PREVIEW.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmDatiTaratura.h"

namespace {

using ShellTest::Clicca;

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
    ShellTest::ApriMotore(k);
  }
  // Values whose texts round in some unit: the boxes show them shortened.
  static void ValoriScomodi() {
    DatiProva& p = Generale::Prove[1];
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
        EXPECT_TRUE(Entry::Impronta(1) == Impronta(atteso))
            << "stored values changed:" << ShellTest::GruppiDiversi(atteso, Generale::Prove[1]);
        EXPECT_EQ(LUCI::DistanzeProva(1), distanze);
        EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "the test is marked changed";
        EXPECT_TRUE(msg.Shown().empty()) << msg.Shown().front().prompt;
        msg.Clear();
      }
  }
  // The bytes of a record as the project file holds it.
  static QByteArray Impronta(const DatiProva& x) {
    const DatiProva salvata = Generale::Prove[1];
    Generale::Prove[1] = x;
    const QByteArray i = Entry::Impronta(1);
    Generale::Prove[1] = salvata;
    return i;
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

// Walks the data-entry road from the main window's first input item, every page's Next
// clicked, up to the calibration page, which is closed. The pages seen, in order.
std::vector<std::string> Percorri(FRMMENU& f) {
  auto taratura = std::make_shared<bool>(false); // the calibration page closed: the walk is over
  ShellTest::Guida guida([taratura](QWidget* w) {
    if (qobject_cast<FrmDatiTaratura*>(w)) {
      *taratura = true;
      return Clicca(w->findChild<QPushButton*>("CmdChiudi"));
    }
    // With a rotary valve the intake's road ends back on the developed view beneath it.
    if (*taratura) {
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      return;
    }
    auto* avanti = w->findChild<QPushButton*>("CmdNext");
    if (!avanti) avanti = w->findChild<QPushButton*>("CmdTools(1)"); // the developed view's
    Clicca(avanti);
  });
  f.InserimentoItem[1]->trigger();
  return guida.Viste();
}

// Every page walked with its Next and nothing typed: the test is as it was, and File >
// Open asks nothing about saving it. On each reference engine, in metric and imperial.
// A reference engine as the program saves it, opened and walked once through every page
// with Next and no edit, is not marked changed: what the pages store is what they loaded.
TEST_F(ConfermaInvariata, TheFirstWalkOfAReferenceEngineMarksNothingChanged) {
  for (int motore : {0, 1, 2}) {
    SCOPED_TRACE(Banco::Motori[motore].file);
    ASSERT_NO_FATAL_FAILURE(Motore(motore));
    {
      // The file as shipped in bench/motori, opened as the designer opens it.
      const std::string nome = Banco::Motori[motore].file;
      QFile::remove(Platform::PathToQString(LoadSaveFile::CartellaCorrente + "/" + nome));
      ASSERT_TRUE(QFile::copy(TestSupport::SourceDir() + "/bench/motori/" + QString::fromStdString(nome),
                              Platform::PathToQString(LoadSaveFile::CartellaCorrente + "/" + nome)));
      std::string c = LoadSaveFile::CartellaCorrente, n = nome;
      LUCI::ApriProva(c, n);
      ASSERT_EQ(Generale::FileCaricato, -1);
    }
    const DatiProva prova = Generale::Prove[1];
    const auto distanze = LUCI::DistanzeProva(1);
    ASSERT_EQ(Generale::ProvaSalvata[1], -1);
    FRMMENU f;
    Percorri(f);
    EXPECT_TRUE(Entry::Impronta(1) == Impronta(prova))
        << "stored values changed:" << ShellTest::GruppiDiversi(prova, Generale::Prove[1]);
    EXPECT_EQ(LUCI::DistanzeProva(1), distanze);
    EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "the test is marked changed";
  }
}

TEST_F(ConfermaInvariata, AWalkThroughEveryPageMarksNothingChanged) {
  for (int motore : {0, 1, 2}) {
    ASSERT_NO_FATAL_FAILURE(Motore(motore));
    FRMMENU f;
    Percorri(f); // once: the test as the pages store it
    ValoriScomodi();
    const DatiProva prova = Generale::Prove[1];
    const auto distanze = LUCI::DistanzeProva(1);
    for (Sistema s : {Sistema::Metrico, Sistema::Imperiale}) {
      SCOPED_TRACE(std::string(Banco::Motori[motore].file) + ", " + Nome(s));
      Unita(s);
      Generale::Prove[1] = prova;
      LUCI::DistanzeProva(1) = distanze;
      Generale::ProvaSalvata[1] = -1;
      msg.Clear();
      const std::vector<std::string> viste = Percorri(f);
      ASSERT_FALSE(viste.empty());
      EXPECT_EQ(viste.front(), "AREE_CONFIGURAZIONE_LUCI");
      EXPECT_NE(std::find(viste.begin(), viste.end(), "FrmDatiTaratura"), viste.end()) << "the road's end";
      EXPECT_TRUE(Entry::Impronta(1) == Impronta(prova))
          << "stored values changed:" << ShellTest::GruppiDiversi(prova, Generale::Prove[1]);
      EXPECT_EQ(LUCI::DistanzeProva(1), distanze);
      EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "the test is marked changed";
      bool dialogo = false;
      TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
        dialogo = true;
        d.reject();
      });
      f.FileItem[2]->trigger();
      EXPECT_TRUE(dialogo) << "File > Open shows its dialog";
      for (const auto& m : msg.Shown()) ADD_FAILURE() << "asked: " << m.prompt;
    }
  }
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
