// A test whose values its pages would refuse (a file holds what its writer put there):
// opening or importing it says which values on which pages, and loads it; a run refuses
// it, naming them.
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <vector>

#include "../project/ImportOlderFileWriter.h"
#include "ShellTestSupport.h"
#include "core/CasellaNumerica.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/RegoleDati.h"
#include "graphs/CURVE.h"
#include "graphs/FunzioniGrafici.h"
#include "entry/FRMINS_MANOV.h"
#include "entry/PaginaDati.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "project/AbilitaMenu.h"
#include "project/Caricatori.h"
#include "project/CommonDialog.h"
#include "project/CommonDialogForm.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "shell/ControlloProva.h"
#include "shell/FRMMENU.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmDatiTaratura.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"

namespace {

using LOADTXT2::Testo;

std::string Riga(const Generale::ValoreRifiutato& v) { return v.pagina + ": " + v.valore; }

// A reference engine (0 piston port, 1 reed valve, 2 rotary valve) with one value changed
// that one page refuses, the value's name as the message gives it, and the main window's
// menu item that opens the page.
struct Caso {
  const char* file;
  int motore;
  std::function<void(DatiProva&)> cambia;
  std::function<std::string()> valore;
  std::function<QAction*(FRMMENU&)> apri;
};
std::vector<Caso> CasiPagine() {
  using namespace LOADTXT2;
  auto voce = [](size_t i) { return [i](FRMMENU& f) { return f.InserimentoItem[i]; }; };
  return {
      {"manovella.zrv", 0, [](DatiProva& p) { p.Manovellismo.RegimeStudio = 50; }, [] { return Testo(FrmMANOV, 24); },
       voce(7)},
      {"lamelle.zrv", 1, [](DatiProva& p) { p.Lamelle.NumeroPetali = 9; }, [] { return Testo(FrmLamelle, 8); },
       voce(11)},
      {"aspirazione.zrv", 0, [](DatiProva& p) { p.Alimentazione.LunghezzaCondottoAspirazione = 600; },
       [] { return Testo(FrmAlimentazione, 4) + " " + Testo(Common, 20); }, voce(12)},
      {"combustione.zrv", 0, [](DatiProva& p) { p.Combustione.RapportoCompressione = 20; },
       [] { return Testo(FrmCombustione, 3) + " (" + Testo(FrmCombustione, 8) + ")"; }, voce(13)},
      {"scarico.zrv", 0, [](DatiProva& p) { p.Scarico.PartizioniDivergente = 30000; },
       [] { return Testo(FrmSCARICO, 7); }, voce(14)},
      {"fasatura.zrv", 0, [](DatiProva& p) { p.Luci[LuceScaricoPrincipale].AngoloApertura = 160; },
       [] { return Testo(DiagrammaDistribuzione, 7) + " " + Testo(Common, 21) + " " + Testo(Common, 28); }, voce(8)},
      {"taratura.zrv", 0, [](DatiProva& p) { p.Simulazione.PressioneAmbiente = 0; },
       [] { return Testo(Simulazione, 7); }, voce(15)},
      {"regimi.zrv", 1, [](DatiProva& p) { p.Simulazione.PassoRegime = 0; },
       [] { return Testo(Simulazione, 5) + " " + Testo(Simulazione, 15); },
       [](FRMMENU& f) { return f.MenuItem[2]; }},
  };
}

// The title of the page that the menu item opens, as its title bar reads; the page is
// closed with Escape.
std::string TitoloPagina(QAction* voce) {
  std::string titolo;
  if (!voce || !voce->isEnabled()) return "(the menu item is not enabled)";
  TestSupport::QuandoAperta<QDialog>([&titolo](QDialog& w) {
    titolo = Platform::ToLatin1(w.windowTitle());
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  voce->trigger();
  return titolo;
}

struct ValoriRifiutati : ShellTest::Fixture {
  TestSupport::ScriptedMessages msg;
  // Reference engine k with `cambia` applied, written by the program as `nome` into the
  // project folder, then opened through File > Open from the start-up state.
  void Apri(int motore, const std::function<void(DatiProva&)>& cambia, const std::string& nome) {
    const std::string dir = LoadSaveFile::CartellaCorrente;
    DatiProva p;
    Banco::CreaMotore(motore, p);
    cambia(p);
    Generale::Prove[1] = p;
    std::string cartella = dir, n = nome;
    int16_t uno = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(cartella, n, uno));
    ShellTest::StatoIniziale();
    msg.Clear();
    CommonDialog::ApriFileMultipli(dir, nome);
  }
};

// Every page of the three reference engines takes what they hold: nothing is refused.
TEST_F(ValoriRifiutati, TheReferenceEnginesPassEveryPage) {
  for (int k = 0; k < 3; ++k) {
    DatiProva p;
    Banco::CreaMotore(k, p);
    for (const auto& v : ControlloProva::ValoriRifiutati(p)) ADD_FAILURE() << k << " " << Riga(v);
  }
}

// One value out of its page's range: that value first, as its box shows the stored value in
// the user's unit (metric here, to the unit's decimals; a plain number as stored), with what its page allows (the range the box's hint shows for the
// engine, or the rule tying it to other boxes), and whether the page shows its default in
// its place (a stored 0, which the page shows as its default, so that the page looks
// right); nothing else but what follows from it (the venturi's limits follow the bore).
TEST_F(ValoriRifiutati, EachRefusedValueIsGivenAsStoredWithItsUnitAndWhatItsPageAllows) {
  using namespace LOADTXT2;
  const std::string ammesso = Testo(MsgBox, 18) + ": ";
  struct Caso {
    int motore;
    std::function<void(DatiProva&)> cambia;
    std::string valore, memorizzato, ammesso;
    bool predefinito = false;
    size_t quanti = 1;
  } casi[] = {
      {2, [](DatiProva& p) { p.Simulazione.PressioneAmbiente = 0; }, Testo(Simulazione, 7), "0.0 mBar",
       ammesso + "[750.1; 1099.9] mBar", true},
      {2, [](DatiProva& p) { p.Simulazione.TemperaturaAmbiente = -300; }, Testo(Simulazione, 6),
       "-300.0 \xB0"
       "C",
       ammesso + "[-9.99; 39.99] \xB0"
                 "C"},
      {2, [](DatiProva& p) { p.Simulazione.TemperaturaAmbiente = -20; }, Testo(Simulazione, 6),
       "-20.0 \xB0"
       "C",
       ammesso + "[-9.99; 39.99] \xB0"
                 "C"},
      // The venturi's and the crankcase's ranges follow the bore: both named with it.
      {2, [](DatiProva& p) { p.Manovellismo.Alesaggio = 1e30f; }, Testo(FrmMANOV, 3), "1000000015047470000000000000000.0 mm",
       ammesso + "[30.0; 100.0] mm", false, 3},
      // The bore's 0 also refuses the stroke (whose range follows it), the venturi, the
      // crankcase and every port's width, naming it as their cause.
      {0, [](DatiProva& p) { p.Manovellismo.Alesaggio = 0; }, Testo(FrmMANOV, 3), "0.0 mm", ammesso + "[30.0; 100.0] mm",
       true, 7},
      // The stroke's 200 also the connecting rod's 110 and the crankcase.
      {0, [](DatiProva& p) { p.Manovellismo.Corsa = 200; }, Testo(FrmMANOV, 4), "200.0 mm", ammesso + "[0.01; 108.0] mm",
       false, 3},
      {0, [](DatiProva& p) { p.Scarico.PartizioniDivergente = 30000; }, Testo(FrmSCARICO, 7), "30000",
       ammesso + "[1; 8]"},
      {0, [](DatiProva& p) { p.Scarico.PartizioniDivergente = -3; }, Testo(FrmSCARICO, 7), "-3", ammesso + "[1; 8]"},
      // The convergent cone's narrowest partition, below the least the run computes.
      {0, [](DatiProva& p) { p.Scarico.DiametriConvergente[1] = 0.01f; },
       Testo(FrmSCARICO, 21) + " " + Testo(FrmSCARICO, 16) +
           " n\xB0"
           "1",
       "0.01 mm", ammesso + "[0.05; 109.99] mm"},
      {0, [](DatiProva& p) { p.Alimentazione.LunghezzaCondottoAspirazione = 600; },
       Testo(FrmAlimentazione, 4) + " " + Testo(Common, 20), "600.0 mm", ammesso + "[15.01; 499.99] mm"},
      {0, [](DatiProva& p) { p.Combustione.RapportoAriaBenzina = 20; }, Testo(FrmCombustione, 5), "20",
       ammesso + "[10.0; 16.0]"},
      {0, [](DatiProva& p) { p.Luci[LuceScaricoPrincipale].AngoloApertura = 160; },
       Testo(DiagrammaDistribuzione, 7) + " " + Testo(Common, 21) + " " + Testo(Common, 28), "160 \xB0",
       ammesso + "[4.02; 149.99] \xB0"},
      // The reed's free length answers its own range and the petals' rule at once: up to
      // three times the petal width a port has.
      {1,
       [](DatiProva& p) {
         p.Lamelle.LarghezzaPetalo = 10;
         p.Lamelle.LarghezzaLuce = 9;
       },
       Testo(FrmLamelle, 15), "32.0 mm", ammesso + "[5.0; 30.0] mm"},
      // A rule tying boxes, as the page's message says it.
      {1, [](DatiProva& p) { p.Lamelle.NumeroLuci = 5; }, Testo(FrmLamelle, 9), "5",
       Testo(MsgBox, 17) + ": " + Platform::UCase(Testo(FrmLamelle, 22)) + "(" + Testo(FrmLamelle, 9) + " / " +
           Testo(FrmLamelle, 8) + ") <> 0"},
      {1, [](DatiProva& p) { p.Simulazione.PassoRegime = 0; }, Testo(Simulazione, 5) + " " + Testo(Simulazione, 15),
       "0 RPM", ammesso + "[163; 7000]", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.valore + ": " + c.memorizzato);
    DatiProva p;
    Banco::CreaMotore(c.motore, p);
    c.cambia(p);
    const auto valori = ControlloProva::ValoriRifiutati(p);
    ASSERT_EQ(valori.size(), c.quanti) << Generale::ElencoValoriRifiutati(valori);
    EXPECT_EQ(valori[0].valore, c.valore);
    EXPECT_EQ(valori[0].memorizzato, c.memorizzato);
    EXPECT_EQ(valori[0].predefinito, c.predefinito);
    const std::string riga = Generale::ElencoValoriRifiutati({valori[0]});
    EXPECT_EQ(riga, "\n" + valori[0].pagina + ": " + c.valore + ": " + c.memorizzato + " (" + c.ammesso + ")" +
                        (c.predefinito ? " (" + Testo(MsgBox, 85) + ")" : ""));
  }
}

// Temperatures in degrees F: a stored exhaust-gas temperature of 0 is named as stored,
// 32.0 degrees F, and as a value whose page shows its default in its place (842.0 degrees
// F, 450 degrees C), which confirming the page stores.
TEST_F(ValoriRifiutati, AStoredZeroShownAs32DegreesFIsNamedAsOneThePageShowsItsDefaultFor) {
  Generale::SceltaUnita.fill(0);
  Grafici::ConfermaUnita(Grafici::PresetUnita(1, {}), Generale::SceltaUnita);
  Generale::CostruisciTabellaUnita();
  DatiProva p;
  Banco::CreaMotore(2, p);
  p.Simulazione.TemperaturaScaricoTaratura = 0;
  const auto valori = ControlloProva::ValoriRifiutati(p);
  ASSERT_EQ(valori.size(), 1u) << Generale::ElencoValoriRifiutati(valori);
  EXPECT_EQ(valori[0].memorizzato, "32.0 \xB0" "F");
  EXPECT_TRUE(valori[0].predefinito);
}

// A value whose range follows from a refused value of another page (the venturi's from the
// bore, the crankcase's from the displacement, which bore, stroke and connecting rod give)
// comes after it, naming it as its cause; a value refused on its own names none.
TEST_F(ValoriRifiutati, AValueRefusedThroughAnotherNamesItsCause) {
  using namespace LOADTXT2;
  const std::string alesaggio = Testo(FrmMANOV, 3), corsa = Testo(FrmMANOV, 4), biella = Testo(FrmMANOV, 5);
  const std::string venturi = Testo(FrmAlimentazione, 3) + " " + Testo(FrmAlimentazione, 16);
  const std::string carter = Testo(FrmAlimentazione, 6);
  const std::string raggioStop = Testo(FrmLamelle, 23), alzata = Testo(FrmLamelle, 24);
  struct Atteso {
    std::string valore, causa;
  };
  struct Caso {
    int motore;
    std::function<void(DatiProva&)> cambia;
    std::vector<Atteso> attesi;
  } casi[] = {
      {2,
       [](DatiProva& p) { p.Manovellismo.Alesaggio = 1e30f; },
       {{alesaggio, ""}, {venturi, alesaggio}, {carter, alesaggio}}},
      {0, [](DatiProva& p) { p.Manovellismo.Alesaggio = 100.5f; }, {{alesaggio, ""}, {carter, alesaggio}}},
      {0, [](DatiProva& p) { p.Manovellismo.Corsa = 150; }, {{corsa, ""}, {biella, corsa}, {carter, corsa}}},
      // A connecting rod the crank kinematics cannot take leaves no displacement to range
      // the crankcase by.
      {0, [](DatiProva& p) { p.Manovellismo.LunghezzaBiella = 0; }, {{biella, ""}, {carter, biella}}},
      {0, [](DatiProva& p) { p.Manovellismo.LunghezzaBiella = -110; }, {{biella, ""}, {carter, biella}}},
      // The speed sets no range of the intake page: its venturi is wrong on its own.
      {0, [](DatiProva& p) {
         p.Manovellismo.RegimeStudio = 50;
         p.Alimentazione.DiametroVenturi = 1;
       }, {{Testo(FrmMANOV, 24), ""}, {venturi, ""}}},
      // A stop-plate radius that leaves the lift no range (not larger than half the
      // petal's chord, or none at all): the lift the run reads is named with it as cause.
      {1, [](DatiProva& p) { p.Lamelle.RaggioStop = 0.5f; }, {{raggioStop, ""}, {alzata, raggioStop}}},
      {1, [](DatiProva& p) { p.Lamelle.RaggioStop = 0; }, {{raggioStop, ""}, {alzata, raggioStop}}},
  };
  for (const Caso& c : casi) {
    DatiProva p;
    Banco::CreaMotore(c.motore, p);
    c.cambia(p);
    const auto valori = ControlloProva::ValoriRifiutati(p);
    SCOPED_TRACE(Generale::ElencoValoriRifiutati(valori));
    ASSERT_EQ(valori.size(), c.attesi.size());
    for (size_t i = 0; i < valori.size(); ++i) {
      EXPECT_EQ(valori[i].valore, c.attesi[i].valore);
      EXPECT_EQ(valori[i].causa, c.attesi[i].causa);
    }
    const std::string riga = Generale::ElencoValoriRifiutati({valori.back()});
    const std::string nota = " (" + Testo(MsgBox, 86) + " " + c.attesi.back().causa + ": " + Testo(MsgBox, 87) + ")";
    EXPECT_EQ(riga.size() >= nota.size() && riga.compare(riga.size() - nota.size(), nota.size(), nota) == 0,
              !c.attesi.back().causa.empty())
        << riga;
  }
}

// A connecting rod the crank kinematics cannot take (0, or negative), in a file opened
// through File > Open: the opening message lists the crankcase volume, whose range the
// displacement gives, with the connecting rod as its cause.
TEST_F(ValoriRifiutati, AConnectingRodWithNoKinematicsIsNamedAsTheCrankcasesCause) {
  using namespace LOADTXT2;
  TestSupport::UseProgramFolder();
  FRMMENU f;
  f.show();
  const std::string biella = Testo(FrmMANOV, 5), carter = Testo(FrmAlimentazione, 6);
  for (float lunghezza : {0.0f, -110.0f}) {
    SCOPED_TRACE(lunghezza);
    Apri(0, [lunghezza](DatiProva& p) { p.Manovellismo.LunghezzaBiella = lunghezza; }, "biella.zrv");
    ASSERT_EQ(msg.Shown().size(), 1u);
    const std::string& testo = msg.Shown()[0].prompt;
    const size_t riga = testo.find(": " + carter + ": ");
    ASSERT_NE(riga, std::string::npos) << testo;
    const std::string nota = " (" + Testo(MsgBox, 86) + " " + biella + ": " + Testo(MsgBox, 87) + ")";
    const std::string resto = testo.substr(riga, testo.find('\n', riga) - riga);
    EXPECT_TRUE(resto.size() >= nota.size() && resto.compare(resto.size() - nota.size(), nota.size(), nota) == 0)
        << "the crankcase's refusal names no cause:\n" << testo;
  }
}

// One row for every page the whole-test check covers: a reference engine with one value
// that page refuses, written by the program and opened through File > Open. The message
// names that page and that value, and nothing else: a page's check left out of the
// whole-test check fails its row.
TEST_F(ValoriRifiutati, EveryPageOfTheCheckNamesItsValueInTheOpeningMessage) {
  TestSupport::UseProgramFolder();
  FRMMENU f;
  f.show();
  for (const Caso& c : CasiPagine()) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.valore());
    Apri(c.motore, c.cambia, c.file);
    EXPECT_EQ(Generale::FileCaricato, -1) << "loaded, to be corrected on its page";
    ASSERT_EQ(msg.Shown().size(), 1u) << "no message: the page's check is not run";
    const std::string& testo = msg.Shown()[0].prompt;
    const std::string intestazione = Testo(LOADTXT2::MsgBox, 83) + "\n\n";
    ASSERT_EQ(testo.rfind(intestazione, 0), 0u) << testo;
    const std::string elenco = testo.substr(intestazione.size());
    EXPECT_EQ(elenco.find('\n'), std::string::npos) << "one value only: " << testo;
    // The page named as its title bar reads, where the user finds it.
    const std::string pagina = TitoloPagina(c.apri(f));
    EXPECT_EQ(elenco.rfind(pagina + ": " + c.valore() + ": ", 0), 0u) << testo;
    ShellTest::StatoIniziale();
  }
}

// The whole-test check and the page take the same box for the same value: for every box of
// the crank, reed, intake and combustion pages, a file whose value of that box is far out
// of range opens with a message naming a value of that page, and the page, opened from the
// input menu, refuses that same value when Next is clicked. A box the check reads from
// another field than the page names another value.
TEST_F(ValoriRifiutati, ThePageAndTheCheckRefuseTheSameValueBoxByBox) {
  TestSupport::UseProgramFolder();
  FRMMENU f;
  f.show();
  constexpr float M = 1e6f;
  // Transfer pairs 2 and 3 and the boost port as pair 1, with its duct values.
  const auto Travasi = [](DatiProva& p) -> DatiAlimentazione& {
    DatiAlimentazione& a = p.Alimentazione;
    for (int l : {LuceTravaso2, LuceTravaso3, LuceBoost}) p.Luci[static_cast<size_t>(l)] = p.Luci[LuceTravaso1];
    for (size_t c : {2, 3}) {
      a.LarghezzaTravasi[c] = a.LarghezzaTravasi[1];
      a.AngoloTravasi[c] = a.AngoloTravasi[1];
    }
    a.AngoloBoost = a.AngoloTravasi[1];
    return a;
  };
  using Cambia = std::function<void(DatiProva&)>;
  struct Pagina {
    int motore;
    size_t voce; // of the input menu
    std::vector<std::pair<const char*, Cambia>> caselle;
  };
  const Pagina pagine[] = {
      {0, 7,
       {{"bore", [](DatiProva& p) { p.Manovellismo.Alesaggio = M; }},
        {"stroke", [](DatiProva& p) { p.Manovellismo.Corsa = M; }},
        {"rod", [](DatiProva& p) { p.Manovellismo.LunghezzaBiella = M; }},
        {"study speed", [](DatiProva& p) { p.Manovellismo.RegimeStudio = 30000; }}}},
      {1, 11,
       {{"petals", [](DatiProva& p) { p.Lamelle.NumeroPetali = 30000; }},
        {"ports", [](DatiProva& p) { p.Lamelle.NumeroLuci = 30000; }},
        {"petal width", [](DatiProva& p) { p.Lamelle.LarghezzaPetalo = M; }},
        {"thickness", [](DatiProva& p) { p.Lamelle.Spessore = M; }},
        {"port width", [](DatiProva& p) { p.Lamelle.LarghezzaLuce = M; }},
        {"port length", [](DatiProva& p) { p.Lamelle.LunghezzaLuce = M; }},
        {"port radius", [](DatiProva& p) { p.Lamelle.RaggioLuce = M; }},
        {"free length", [](DatiProva& p) { p.Lamelle.LunghezzaLibera = M; }},
        {"half angle", [](DatiProva& p) { p.Lamelle.SemiangoloCuspide = M; }},
        {"stop height", [](DatiProva& p) { p.Lamelle.AltezzaStop = M; }},
        {"stop radius", [](DatiProva& p) { p.Lamelle.RaggioStop = M; }}}},
      {0, 12,
       {{"venturi", [](DatiProva& p) { p.Alimentazione.DiametroVenturi = M; }},
        {"duct length", [](DatiProva& p) { p.Alimentazione.LunghezzaCondottoAspirazione = M; }},
        {"duct angle", [](DatiProva& p) { p.Alimentazione.AngoloCondottoAspirazione = M; }},
        {"crankcase", [](DatiProva& p) { p.Alimentazione.VolumeCarter = M; }},
        {"transfer length", [](DatiProva& p) { p.Alimentazione.LunghezzaTravasi = M; }},
        {"pair 1 width", [](DatiProva& p) { p.Alimentazione.LarghezzaTravasi[1] = M; }},
        {"pair 1 angle", [](DatiProva& p) { p.Alimentazione.AngoloTravasi[1] = M; }}}},
      {2, 12,
       {{"valve opening", [](DatiProva& p) { p.Alimentazione.AnticipoValvolaRotante = M; }},
        {"pair 2 width", [=](DatiProva& p) { Travasi(p).LarghezzaTravasi[2] = M; }},
        {"pair 2 angle", [=](DatiProva& p) { Travasi(p).AngoloTravasi[2] = M; }},
        {"pair 3 width", [=](DatiProva& p) { Travasi(p).LarghezzaTravasi[3] = M; }},
        {"pair 3 angle", [=](DatiProva& p) { Travasi(p).AngoloTravasi[3] = M; }},
        {"boost angle", [=](DatiProva& p) { Travasi(p).AngoloBoost = M; }}}},
      {0, 13,
       {{"compression", [](DatiProva& p) { p.Combustione.RapportoCompressione = M; }},
        {"advance", [](DatiProva& p) { p.Combustione.AnticipoAccensione = M; }},
        {"air-fuel", [](DatiProva& p) { p.Combustione.RapportoAriaBenzina = M; }},
        {"efficiency", [](DatiProva& p) { p.Combustione.RendimentoCombustione = M; }},
        {"heating value", [](DatiProva& p) { p.Combustione.PotereCalorifico = M; }}}},
  };
  for (const Pagina& pg : pagine)
    for (const auto& [casella, cambia] : pg.caselle) {
      SCOPED_TRACE(casella);
      Apri(pg.motore, cambia, "casella.zrv");
      ASSERT_EQ(msg.Shown().size(), 1u) << "nothing refused";
      // The page, as its title bar reads, and what its check refuses on Next.
      std::string titolo, rifiuto;
      QAction* voce = f.InserimentoItem[pg.voce];
      ASSERT_TRUE(voce->isEnabled());
      TestSupport::QuandoAperta<QDialog>([&](QDialog& w) {
        titolo = Platform::ToLatin1(w.windowTitle());
        const size_t prima = msg.Shown().size();
        auto* pagina = dynamic_cast<Entry::PaginaDati*>(&w);
        ASSERT_TRUE(pagina) << titolo << " is no data page";
        ShellTest::Clicca(pagina->CmdNext);
        if (msg.Shown().size() > prima) rifiuto = msg.Shown().back().prompt;
        // Taken, the page has gone on to the next one: that one is closed.
        else TestSupport::QuandoAperta<QDialog>([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        if (w.isVisible()) QTest::keyClick(&w, Qt::Key_Escape);
      });
      voce->trigger();
      // The check's value of that page, and the page's own refusal of the same value.
      const std::string elenco = msg.Shown()[0].prompt;
      const size_t riga = elenco.find("\n" + titolo + ": ");
      ASSERT_NE(riga, std::string::npos) << titolo << " refuses nothing in: " << elenco;
      const std::string resto = elenco.substr(riga + titolo.size() + 3);
      const std::string valore = resto.substr(0, resto.find(": "));
      EXPECT_EQ(rifiuto.rfind(Testo(LOADTXT2::MsgBox, 1) + ": " + Platform::UCase(valore) + ".", 0), 0u)
          << titolo << ": the check refuses " << valore << ", the page: " << rifiuto;
      ShellTest::StatoIniziale();
    }
}

// lamelle125 in the program: its reed page given a stop-plate radius of 0.5 mm (not larger
// than half the petal's chord) refuses it on Data and on Next, naming the radius with its
// least value, and stores nothing. A file holding that radius opens with the radius named
// and the lift with the radius as its cause, and its run is refused naming the same.
TEST_F(ValoriRifiutati, AStopRadiusThatLeavesTheLiftNoRangeIsRefusedByThePageAndByTheRun) {
  using namespace LOADTXT2;
  TestSupport::UseProgramFolder();
  FRMMENU f;
  f.show();
  Apri(1, [](DatiProva&) {}, "lamelle125.zrv");
  ASSERT_TRUE(msg.Shown().empty()) << msg.Shown().front().prompt;
  const std::string atteso = Testo(MsgBox, 1) + ": " + Platform::UCase(Testo(FrmLamelle, 23)) + ". " +
                             Testo(MsgBox, 18) + ": [18.12; 200.0] mm. " + Testo(MsgBox, 2);
  const QByteArray prima = LoadSaveFile::ImprontaProva(Generale::Prove[1]);
  TestSupport::QuandoAperta<QDialog>([&](QDialog& w) {
    auto* pagina = dynamic_cast<Entry::PaginaDati*>(&w);
    ASSERT_TRUE(pagina);
    auto* raggio = w.findChild<Generale::CasellaNumerica*>("TxtDatiPaccoLamellare(10)");
    ASSERT_TRUE(raggio);
    ASSERT_TRUE(pagina->CmdDati->isEnabled());
    for (const auto& [via, tasto] : {std::pair{"Data", pagina->CmdDati}, std::pair{"Next", pagina->CmdNext}}) {
      SCOPED_TRACE(via);
      ShellTest::Clicca(raggio);
      raggio->selectAll();
      QTest::keyClicks(raggio, "0.5");
      msg.Clear();
      ShellTest::Clicca(tasto);
      ASSERT_EQ(msg.Shown().size(), 1u);
      EXPECT_EQ(msg.Shown()[0].prompt, atteso);
      EXPECT_TRUE(w.isVisible());
    }
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  f.InserimentoItem[11]->trigger();
  EXPECT_EQ(LoadSaveFile::ImprontaProva(Generale::Prove[1]), prima) << "nothing stored";
  ShellTest::StatoIniziale();

  Apri(
      1, [](DatiProva& p) { p.Lamelle.RaggioStop = 0.5f; }, "raggio05.zrv");
  const std::string pagina = Platform::UCase(Testo(FrmLamelle, 1)) + ": ";
  // The radius with the range its hint shows; the lift, whose range follows from it, with
  // the radius as its cause in place of a range.
  const std::string righe = "\n" + pagina + Testo(FrmLamelle, 23) + ": 0.5 mm (" + Testo(MsgBox, 18) +
                            ": [18.12; 200.0] mm)\n" + pagina + Testo(FrmLamelle, 24) + ": 9.0 mm (" + Testo(MsgBox, 86) +
                            " " + Testo(FrmLamelle, 23) + ": " + Testo(MsgBox, 87) + ")";
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, Testo(MsgBox, 83) + "\n" + righe) << "the opening";
  msg.Clear();
  Prest::StatoSimulazione = 2;
  Prest::EseguiSimulazione(nullptr);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, Testo(MsgBox, 84) + "\n" + righe) << "the run";
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0) << "nothing computed";
}

// Through the program: a file written by the program with an ambient pressure of 0 opens
// with one message naming the page, the value and the 0 stored, and is loaded as it is; the
// page shows its default 1020.0 in the 0's place, which the message says; a run of it is
// refused with the same names and computes nothing.
TEST_F(ValoriRifiutati, AFileOpensWithTheListAndItsRunIsRefused) {
  TestSupport::UseProgramFolder();
  FRMMENU f;
  f.show();
  Apri(2, [](DatiProva& p) { p.Simulazione.PressioneAmbiente = 0; }, "pressione0.zrv");
  ASSERT_EQ(Generale::FileCaricato, -1) << "loaded, to be corrected on its page";
  EXPECT_EQ(Generale::Prove[1].Simulazione.PressioneAmbiente, 0.0f);
  ASSERT_EQ(msg.Shown().size(), 1u);
  const std::string apertura = msg.Shown()[0].prompt;
  EXPECT_EQ(msg.Shown()[0].style, Platform::vbExclamation | Platform::vbOKOnly);
  // The page, opened from the input menu, shows its default in place of the 0.
  std::string titolo, mostrato;
  TestSupport::QuandoAperta<FrmDatiTaratura>([&](FrmDatiTaratura& w) {
    titolo = Platform::ToLatin1(w.windowTitle());
    mostrato = Platform::ToLatin1(w.TxtDati[1]->text());
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  f.InserimentoItem[15]->trigger();
  EXPECT_EQ(mostrato, "1020.0");
  const std::string riga = titolo + ": " + Testo(LOADTXT2::Simulazione, 7) + ": 0.0 mBar (" +
                           Testo(LOADTXT2::MsgBox, 18) + ": [750.1; 1099.9] mBar) (" + Testo(LOADTXT2::MsgBox, 85) +
                           ")";
  EXPECT_EQ(apertura, Testo(LOADTXT2::MsgBox, 83) + "\n\n" + riga);
  EXPECT_EQ(Generale::Prove[1].Simulazione.PressioneAmbiente, 0.0f) << "closing the page stores nothing";

  msg.Clear();
  Prest::StatoSimulazione = 2;
  Prest::EseguiSimulazione(nullptr);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, Testo(LOADTXT2::MsgBox, 84) + "\n\n" + riga);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0) << "nothing computed";

  // Corrected, it runs.
  Generale::Prove[1].Simulazione.PressioneAmbiente = 1013;
  EXPECT_TRUE(ControlloProva::ValoriRifiutati(Generale::Prove[1]).empty());
}

// Values that are no number (NaN) or an infinity, in a file written by the program: File >
// Open refuses the file (nothing is loaded) with one critical message naming each page
// (as its title bar reads) and value as a refused value is, the value said to be "not a
// number", "infinity" or "minus infinity". One in the results of a run, which no page
// shows, is said to be so.
TEST_F(ValoriRifiutati, AValueThatIsNoNumberIsRefusedOnOpeningNamingItsPageAndValue) {
  using namespace LOADTXT2;
  TestSupport::UseProgramFolder();
  FRMMENU f;
  f.show();
  // The pages' titles as their title bars read, with an engine loaded that opens them.
  Apri(
      0, [](DatiProva&) {}, "motore.zrv");
  std::map<size_t, std::string> titoli;
  for (size_t i : {7u, 13u, 14u}) titoli[i] = TitoloPagina(f.InserimentoItem[i]);
  ShellTest::StatoIniziale();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Valore {
    std::function<void(DatiProva&, float)> metti;
    std::string nome;
    size_t pagina; // the input menu's item that opens it
    float v;
    int detto; // [MsgBox] 99 to 101
  };
  const Valore alesaggio{[](DatiProva& p, float v) { p.Manovellismo.Alesaggio = v; }, Testo(FrmMANOV, 3), 7, nan, 99};
  const Valore miscela{[](DatiProva& p, float v) { p.Combustione.RapportoAriaBenzina = v; }, Testo(FrmCombustione, 5),
                       13, inf, 100};
  const Valore convergente{[](DatiProva& p, float v) { p.Scarico.DiametriConvergente[1] = v; },
                           Testo(FrmSCARICO, 21) + " " + Testo(FrmSCARICO, 16) +
                               " n\xB0"
                               "1",
                           14, -inf, 101};
  const std::vector<std::vector<Valore>> casi = {
      {alesaggio}, {miscela}, {convergente}, {alesaggio, miscela, convergente}};
  for (const auto& caso : casi) {
    std::vector<std::string> righe;
    for (const Valore& v : caso) righe.push_back(titoli[v.pagina] + ": " + v.nome + ": " + Testo(MsgBox, v.detto));
    SCOPED_TRACE(righe.front());
    Apri(
        0,
        [&caso](DatiProva& p) {
          for (const Valore& v : caso) v.metti(p, v.v);
        },
        "nonnumero.zrv");
    EXPECT_EQ(Generale::FileCaricato, 0) << "not loaded";
    EXPECT_EQ(Generale::Prove[1].Manovellismo.Alesaggio, 0.0f) << "the slot as it was";
    ASSERT_EQ(msg.Shown().size(), 1u);
    EXPECT_EQ(msg.Shown()[0].style, Platform::vbCritical);
    EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(LoadSaveFile::CartellaCorrente + "/nonnumero.zrv"));
    const std::string& testo = msg.Shown()[0].prompt;
    const std::string intestazione = Testo(MsgBox, 98) + "\n\n";
    ASSERT_EQ(testo.rfind(intestazione, 0), 0u) << testo;
    const std::string elenco = testo.substr(intestazione.size());
    EXPECT_EQ(std::count(elenco.begin(), elenco.end(), '\n'), std::ptrdiff_t(caso.size()) - 1) << testo;
    // Each line as a refused value's: the page and the value, then what the page allows.
    for (const std::string& r : righe)
      EXPECT_NE(elenco.find(r + " (" + Testo(MsgBox, 18) + ": ["), std::string::npos) << r << "\nin\n" << testo;
    ShellTest::StatoIniziale();
  }

  // A power of the run's results that is no number: in values no page shows.
  const std::string dir = LoadSaveFile::CartellaCorrente;
  Banco::CreaMotore(0, Generale::Prove[1]);
  DatiSimulazione& s = Generale::Prove[1].Simulazione;
  s.RegimeIniziale = 5000;
  s.RegimeFinale = 6000;
  s.PassoRegime = 500;
  s.RisultatiValidi = -1;
  for (int i = 0; i <= 2; ++i) {
    Generale::RegimePrestazioni[Generale::IndiceProva(i, 1)] = 5000.0f + 500.0f * float(i);
    Generale::PotenzaPrestazioni[Generale::IndiceProva(i, 1)] = i == 1 ? nan : 10.0f;
  }
  std::string cartella = dir, nome = "curva.zrv";
  int16_t uno = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(cartella, nome, uno));
  ShellTest::StatoIniziale();
  msg.Clear();
  CommonDialog::ApriFileMultipli(dir, "curva.zrv");
  EXPECT_EQ(Generale::FileCaricato, 0) << "not loaded";
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, Testo(MsgBox, 98) + "\n\n" + Testo(MsgBox, 102));
}

// An older file whose intake opens 75 degrees before top dead centre and is fully open 5
// degrees after it: the import says the timing page refuses its intake.
TEST_F(ValoriRifiutati, AnImportedFileNamesTheTimingItsPageRefuses) {
  FRMMENU f;
  f.show();
  const std::string dir = LoadSaveFile::CartellaCorrente;
  FileVecchio vecchio = MotorePiccolo();
  ASSERT_EQ(vecchio.fasAsp, 75);
  ASSERT_EQ(vecchio.maxAsp, 5);
  ASSERT_TRUE(TestSupport::ScriviFile(Platform::PathToQString(dir + "/piccolo.zrp"),
                                      QByteArray::fromStdString(vecchio.Testo())));
  msg.Clear();
  CommonDialog::ApriFileMultipli(dir, "piccolo.zrp");
  ASSERT_EQ(Generale::Prove[1].Manovellismo.Importato, -1);
  ASSERT_EQ(msg.Shown().size(), 1u);
  const std::string& testo = msg.Shown()[0].prompt;
  EXPECT_EQ(testo.rfind(Testo(LOADTXT2::MsgBox, 83), 0), 0u) << testo;
  EXPECT_NE(testo.find("\n" + Testo(LOADTXT2::DiagrammaDistribuzione, 1) + ": "), std::string::npos) << testo;
}

// porta125 opened, then an older file compared beside it into the empty second slot: the
// import brings the crank and the ports alone, and the slot's other pages stay empty.
// Simulation > Run (there for porta125) with the speed range its page proposes refuses the
// imported test, naming every empty value a run would take, the exhaust page's among them,
// as the pages' checks refuse them, and computes nothing. The crank, timing and port pages
// the import filled are not named.
TEST_F(ValoriRifiutati, ARunOfAnOlderFileComparedIntoAnEmptySlotNamesItsEmptyPages) {
  using namespace LOADTXT2;
  TestSupport::UseProgramFolder(); // a run reads the boundary table there
  ShellTest::ApriMotore(0);
  auto f = ShellTest::FinestraPrincipale();
  Generale::AbilitaMenu();
  // The pages' titles as their title bars read, porta125 opening them.
  std::map<size_t, std::string> titoli;
  for (size_t i : {7u, 8u, 12u, 13u, 14u, 15u}) titoli[i] = TitoloPagina(f->InserimentoItem[i]);
  const std::string dir = LoadSaveFile::CartellaCorrente;
  FileVecchio vecchio = MotorePiccolo();
  vecchio.maxAsp = 150; // a full opening of the intake the timing page takes
  const QString file = Platform::PathToQString(dir + "/piccolo.zrp");
  ASSERT_TRUE(TestSupport::ScriviFile(file, QByteArray::fromStdString(vecchio.Testo())));
  msg.Clear();
  msg.Answer(Platform::vbNo); // no further test to compare
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
    TestSupport::Digita(d.windowHandle(), file);
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
  });
  // The graphs follow the open; the user closes them.
  TestSupport::QuandoAperta<CURVE>([](CURVE& c) { c.FileItem[23]->trigger(); }); // Exit graphs
  f->FileItem[3]->trigger(); // File > Compare
  ASSERT_EQ(Generale::ProvaCorrente, 2);
  ASSERT_EQ(Generale::Prove[2].Manovellismo.Importato, -1);
  ASSERT_EQ(Generale::Prove[2].Scarico.Inserito, 0) << "the exhaust page never entered";
  ASSERT_EQ(msg.Shown().size(), 1u) << "the import took it without a word";
  EXPECT_EQ(msg.Shown()[0].prompt, Testo(MsgBox, 6));

  msg.Clear();
  TestSupport::QuandoAperta<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE& p) { ShellTest::Clicca(p.CmdOK); });
  ASSERT_TRUE(f->MenuItem[2]->isEnabled());
  f->MenuItem[2]->trigger(); // Simulation > Run
  ASSERT_EQ(msg.Shown().size(), 1u);
  const std::string& testo = msg.Shown()[0].prompt;
  ASSERT_EQ(testo.rfind(Testo(MsgBox, 84) + "\n\n", 0), 0u) << testo;
  // Each line a refused value's: page, value, the 0 stored, what the page allows.
  auto pagina = [&testo](const std::string& titolo) {
    return testo.find("\n" + titolo + ": ") != std::string::npos;
  };
  for (size_t i : {12u, 13u, 14u, 15u}) EXPECT_TRUE(pagina(titoli[i])) << titoli[i] << "\nin\n" << testo;
  for (size_t i : {7u, 8u}) EXPECT_FALSE(pagina(titoli[i])) << titoli[i] << "\nin\n" << testo;
  EXPECT_NE(testo.find("\n" + titoli[14] + ": " + Testo(FrmSCARICO, 7) + ": 0 ("), std::string::npos) << testo;
  EXPECT_EQ(Generale::Prove[2].Simulazione.RisultatiValidi, 0) << "nothing computed";
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(Generale::PotenzaPrestazioni[Generale::IndiceProva(i, 2)], 0.0f);
}

// The port design the whole-test check takes from the record: an intake window of
// -31.03 mm (what the import of a refused intake timing used to leave and save), an
// exhaust window above the stroke (the shape dialog stores up to it), and a rotary valve
// 1e30 mm from the crankshaft
// (its page takes 5 to 100 mm), each written by the program into a reference engine and
// opened through the program: the opening message names that value with its page as
// stored, and a run of it is refused naming the same and nothing else.
TEST_F(ValoriRifiutati, PortWindowsAndTheValveDistanceAreNamedAndRefuseTheRun) {
  using namespace LOADTXT2;
  TestSupport::UseProgramFolder();
  FRMMENU f;
  f.show();
  const std::string sviluppo = Platform::UCase(Testo(FrmConfLuci, 17)) + ": ";
  const std::string finestra = " - " + Testo(FrmConfLuci, 23) + ": ";
  // Each with the range the box's hint shows.
  auto ammesso = [](const char* a) { return " (" + Testo(MsgBox, 18) + ": " + a + ")"; };
  struct Caso {
    const char* file;
    int motore;
    std::function<void(DatiProva&)> cambia;
    std::string riga;
  };
  const Caso casi[] = {
      {"finestra_negativa.zrv", 0, [](DatiProva& p) { p.Luci[LuceAspirazione].AltezzaEffettiva = -31.03f; },
       sviluppo + Testo(Quantity, 29) + finestra + "-31.03 mm" + ammesso("[1.0; 54.5] mm")},
      {"finestra_alta.zrv", 0, [](DatiProva& p) { p.Luci[LuceScaricoPrincipale].AltezzaEffettiva = 60; },
       sviluppo + Testo(Quantity, 26) + finestra + "60.0 mm" + ammesso("[1.0; 54.5] mm")},
      // More decimals than the box shows: named as the box shows it.
      {"finestra_decimali.zrv", 0, [](DatiProva& p) { p.Luci[LuceScaricoPrincipale].AltezzaEffettiva = 61.010937f; },
       sviluppo + Testo(Quantity, 26) + finestra + "61.011 mm" + ammesso("[1.0; 54.5] mm")},
      {"valvola_lontana.zrv", 2, [](DatiProva& p) { p.Luci[LuceAspirazione].DistanzaAsse = 1e30f; },
       Platform::UCase(Testo(ValvolaRotante, 1)) + ": " + Testo(ValvolaRotante, 4) + ": 1000000015047470000000000000000.0 mm" +
           ammesso("[5.0; 100.0] mm")},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file);
    Apri(c.motore, c.cambia, c.file);
    ASSERT_EQ(Generale::FileCaricato, -1) << "loaded, to be corrected";
    const auto primo = [this] { return msg.Shown().empty() ? std::string("(no message)") : msg.Shown()[0].prompt; };
    EXPECT_EQ(msg.Shown().size(), 1u);
    EXPECT_EQ(primo(), Testo(MsgBox, 83) + "\n\n" + c.riga) << "the opening";
    msg.Clear();
    Prest::StatoSimulazione = 2;
    Prest::EseguiSimulazione(nullptr);
    EXPECT_EQ(msg.Shown().size(), 1u);
    EXPECT_EQ(primo(), Testo(MsgBox, 84) + "\n\n" + c.riga) << "the run";
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0) << "nothing computed";
    ShellTest::StatoIniziale();
  }
}

} // namespace

namespace {

// The run as the designer starts it: the main window's Simulation item, then OK on the
// speed-range page. An engine holding a value one of its pages refuses (each page the run
// checks in turn; the port design's width against the bore and window height among them)
// is refused by the run in one message naming that value, and no simulation window comes
// up; the same engine as its designer left it runs.
TEST_F(ValoriRifiutati, TheRunStartedFromTheMainWindowRefusesEachRefusedValue) {
  using namespace LOADTXT2;
  TestSupport::UseProgramFolder();
  struct Corsa {
    std::string file;
    int motore;
    std::function<void(DatiProva&)> cambia;
    std::string atteso; // what the message names
  };
  std::vector<Corsa> casi;
  for (const Caso& c : CasiPagine())
    if (std::string(c.file) != "regimi.zrv") casi.push_back({c.file, c.motore, c.cambia, c.valore()});
  const std::string sviluppo = Platform::UCase(Testo(FrmConfLuci, 17)) + ": " + Testo(Quantity, 26) + " - ";
  casi.push_back({"larga.zrv", 0, [](DatiProva& p) { p.Luci[LuceScaricoPrincipale].Larghezza = 60; },
                  sviluppo + "B: 60.0 mm (" + Testo(MsgBox, 18) + ": [1.0; 54.0] mm)"});
  casi.push_back({"alta.zrv", 0, [](DatiProva& p) { p.Luci[LuceScaricoPrincipale].AltezzaEffettiva = 60; },
                  sviluppo + Testo(FrmConfLuci, 23) + ": 60.0 mm"});
  casi.push_back({"valvola.zrv", 2, [](DatiProva& p) { p.Luci[LuceAspirazione].DistanzaAsse = 1e30f; },
                  Testo(ValvolaRotante, 4) + ": 1000000015047470000000000000000.0 mm"});
  casi.push_back({"porta125.zrv", 0, [](DatiProva&) {}, ""});
  for (const Corsa& c : casi) {
    SCOPED_TRACE(c.file);
    Apri(c.motore, c.cambia, c.file);
    ASSERT_EQ(Generale::FileCaricato, -1) << "loaded, to be corrected";
    msg.Clear();
    const auto f = ShellTest::FinestraPrincipale();
    const bool corre = c.atteso.empty();
    std::vector<ShellTest::Guida::Passo> passi = {{"FRMDATISIMULAZIONE", ShellTest::Premi("CmdOK")}};
    if (corre) passi.push_back({"FrmPrestazioni", ShellTest::Premi("CmdChiudi")});
    ShellTest::Guida guida(passi);
    ASSERT_TRUE(f->MenuItem[2]->isEnabled());
    f->MenuItem[2]->trigger();
    EXPECT_TRUE(guida.Finita()) << "the windows seen: " << guida.Viste().size();
    if (corre) {
      for (const auto& m : msg.Shown()) ADD_FAILURE() << "the engine as designed is refused: " << m.prompt;
    } else {
      ASSERT_EQ(msg.Shown().size(), 1u) << "the run's refusal";
      const std::string& testo = msg.Shown()[0].prompt;
      EXPECT_EQ(testo.rfind(Testo(MsgBox, 84), 0), 0u) << testo;
      EXPECT_NE(testo.find(c.atteso), std::string::npos) << "naming " << c.atteso << "\n" << testo;
      EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0) << "nothing computed";
    }
    ShellTest::StatoIniziale();
  }
}

// Files holding refused values of two or more pages, opened through File > Open (an older
// file imported too): each refusal whose range follows another refused value names that
// value as its cause, as its range function says it follows it, and comes after it; a
// refusal whose range follows no refused value gives its range and names no cause. The
// causes worked by hand: a height follows the stroke, not the bore; a width the bore, not
// the stroke; a radius beside a window whose height is the swept height follows the timing
// that gives that height; the crankcase the displacement (bore, stroke, and the connecting
// rod where no kinematics can be worked out), the venturi the bore alone; a bridge and its
// port's width each other (the width named first, the bridge after it).
TEST_F(ValoriRifiutati, EachCauseIsARefusedValueItsRangeFollows) {
  using namespace LOADTXT2;
  TestSupport::UseProgramFolder();
  FRMMENU f;
  f.show();
  const std::string alesaggio = Testo(FrmMANOV, 3), corsa = Testo(FrmMANOV, 4), biella = Testo(FrmMANOV, 5);
  const std::string venturi = Testo(FrmAlimentazione, 3) + " " + Testo(FrmAlimentazione, 16);
  const std::string carter = Testo(FrmAlimentazione, 6);
  const std::string scarico = Entry::NomeLuce(LuceScaricoPrincipale) + " - ";
  const std::string altezza = scarico + Testo(FrmConfLuci, 23);
  const std::string libera = Testo(FrmLamelle, 15), luceLamelle = Testo(FrmLamelle, 13);
  struct Atteso {
    std::string valore, causa;
  };
  struct Caso {
    const char* nome;
    int motore; // a reference engine changed, or -1: the older file of a small engine
    std::function<void(DatiProva&)> cambia;
    std::vector<Atteso> attesi;
  };
  const Caso casi[] = {
      {"bore and the exhaust's height", 2,
       [](DatiProva& p) {
         p.Manovellismo.Alesaggio = 25;
         p.Manovellismo.Corsa = 20;
         p.Luci[LuceScaricoPrincipale].AltezzaEffettiva = 21.011f;
       },
       {{alesaggio, ""},
        {scarico + "B", alesaggio},
        {Testo(ValvolaRotante, 2), alesaggio},
        {venturi, alesaggio},
        {carter, alesaggio},
        {biella, ""},
        {altezza, ""}}},
      {"stroke and the exhaust's width", 0,
       [](DatiProva& p) {
         p.Manovellismo.Corsa = 200;
         p.Luci[LuceScaricoPrincipale].Larghezza = 60;
       },
       {{corsa, ""}, {biella, corsa}, {carter, corsa}, {scarico + "B", ""}}},
      {"timing and the intake's radii", -1, nullptr,
       {{Entry::NomeFasatura(13), ""},
        {Entry::NomeLuce(LuceAspirazione) + " - R1", Entry::NomeFasatura(13)},
        {Entry::NomeLuce(LuceAspirazione) + " - R3", Entry::NomeFasatura(13)}}},
      {"venturi and crankcase", 0,
       [](DatiProva& p) {
         p.Manovellismo.LunghezzaBiella = 0;
         p.Alimentazione.DiametroVenturi = 1;
       },
       {{biella, ""}, {carter, biella}, {venturi, ""}}},
      {"the reeds' free length", 1, [](DatiProva& p) { p.Lamelle.LunghezzaLibera = 0; },
       {{libera, ""}, {luceLamelle, libera}, {Testo(FrmLamelle, 23), libera}, {Testo(FrmLamelle, 24), Testo(FrmLamelle, 23)}}},
      {"a bridge as wide as its port", 0,
       [](DatiProva& p) {
         DatiLuce& l = p.Luci[LuceScaricoPrincipale];
         l.Traversino = -1;
         l.LarghezzaTraversino = 3;
         l.Larghezza = 2;
       },
       {{scarico + "B", ""}, {Testo(FrmConfLuci, 15), scarico + "B"}, {Testo(FrmSCARICO, 11) + " " + Testo(FrmSCARICO, 13), scarico + "B"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TestSupport::CasoTabella caso;
    if (c.motore >= 0) {
      Apri(c.motore, c.cambia, "cause.zrv");
    } else {
      // An older file whose intake is fully open 5 degrees after TDC, in inches.
      Generale::SceltaUnita[Generale::UnitaLunghezza] = 1;
      Generale::CostruisciTabellaUnita();
      const std::string dir = LoadSaveFile::CartellaCorrente;
      ASSERT_TRUE(TestSupport::ScriviFile(Platform::PathToQString(dir + "/piccolo.zrp"),
                                          QByteArray::fromStdString(MotorePiccolo().Testo())));
      msg.Clear();
      CommonDialog::ApriFileMultipli(dir, "piccolo.zrp");
    }
    ASSERT_EQ(Generale::FileCaricato, -1) << "loaded, to be corrected";
    const auto valori = ControlloProva::ValoriRifiutati(Generale::Prove[1]);
    const std::string elenco = Generale::ElencoValoriRifiutati(valori);
    SCOPED_TRACE(elenco);
    // The opening message lists the same.
    ASSERT_EQ(msg.Shown().size(), 1u);
    EXPECT_NE(msg.Shown()[0].prompt.find(elenco), std::string::npos) << msg.Shown()[0].prompt;
    auto posto = [&valori](const std::string& valore) {
      for (size_t i = 0; i < valori.size(); ++i)
        if (valori[i].valore == valore) return i;
      return valori.size();
    };
    for (const Atteso& a : c.attesi) {
      const size_t i = posto(a.valore);
      ASSERT_LT(i, valori.size()) << a.valore << " is not refused";
      EXPECT_EQ(valori[i].causa, a.causa) << a.valore;
    }
    // Every cause is a refused value whose box the refusal's range follows, listed before
    // it; a refusal naming none follows no refused box (or one that names it, a bridge and
    // its port).
    for (size_t i = 0; i < valori.size(); ++i) {
      const Generale::ValoreRifiutato& v = valori[i];
      auto segue = [&v](const Generale::ValoreRifiutato& w) {
        return std::find(v.segue.begin(), v.segue.end(), w.casella) != v.segue.end();
      };
      if (!v.causa.empty()) {
        const size_t j = posto(v.causa);
        ASSERT_LT(j, valori.size()) << v.valore << ": its cause " << v.causa << " is not refused";
        EXPECT_LT(j, i) << v.valore << " comes before its cause";
        EXPECT_TRUE(segue(valori[j])) << v.valore << ": its range does not follow " << v.causa;
      } else {
        for (const Generale::ValoreRifiutato& w : valori) {
          if (&w == &v || !segue(w)) continue;
          EXPECT_EQ(w.causa, v.valore) << v.valore << " follows the refused " << w.valore << " and names no cause";
        }
      }
    }
    if (c.motore < 0) {
      // The timing put right alone makes the test whole.
      Generale::Prove[1].Luci[LuceAspirazione].AngoloMassimaApertura = 160;
      Calcoli::AggiornaLuci(1);
      const auto dopo = ControlloProva::ValoriRifiutati(Generale::Prove[1]);
      EXPECT_TRUE(dopo.empty()) << Generale::ElencoValoriRifiutati(dopo);
    }
    ShellTest::StatoIniziale();
  }
}

// A page's check names every value it refuses, not its first alone: two values refused at
// once on the reed page, on one port of the shape dialog and on the timing page are both
// listed, each with its range and no cause.
TEST_F(ValoriRifiutati, EveryValueAPageRefusesIsListed) {
  using namespace LOADTXT2;
  struct Caso {
    const char* pagina;
    int motore;
    std::function<void(DatiProva&)> cambia;
    std::vector<std::string> valori;
  } casi[] = {
      {"reeds", 1,
       [](DatiProva& p) {
         p.Lamelle.Spessore = 1;
         p.Lamelle.SemiangoloCuspide = 60;
       },
       {Testo(FrmLamelle, 11), Testo(FrmLamelle, 16)}},
      {"shape dialog", 0,
       [](DatiProva& p) {
         DatiLuce& l = p.Luci[LuceScaricoPrincipale];
         l.Larghezza = 60;
         l.AltezzaSpazzata = 21; // as its timing gives it
         l.AltezzaEffettiva = 60;
       },
       {Entry::NomeLuce(LuceScaricoPrincipale) + " - " + Testo(FrmConfLuci, 23),
        Entry::NomeLuce(LuceScaricoPrincipale) + " - B"}},
      {"timing", 0,
       [](DatiProva& p) {
         p.Luci[LuceScaricoPrincipale].AngoloApertura = 160;
         p.Luci[LuceAspirazione].AngoloApertura = 190;
       },
       {Entry::NomeFasatura(0), Entry::NomeFasatura(12)}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.pagina);
    DatiProva p;
    Banco::CreaMotore(c.motore, p);
    c.cambia(p);
    const auto valori = ControlloProva::ValoriRifiutati(p);
    ASSERT_EQ(valori.size(), c.valori.size()) << Generale::ElencoValoriRifiutati(valori);
    for (size_t i = 0; i < valori.size(); ++i) {
      EXPECT_EQ(valori[i].valore, c.valori[i]);
      EXPECT_EQ(valori[i].causa, "");
      EXPECT_EQ(valori[i].ammesso.rfind(Testo(MsgBox, 18) + ": [", 0), 0u) << valori[i].ammesso;
    }
  }
}

// A bridge put back on the configuration page beside a main exhaust narrowed since below the
// bridge it had (its width kept in the record): the page stores the bridge, and its list of
// what other pages now refuse names the port's width with the bridge it must stand above,
// and the bridge after it, whose range follows that width.
TEST_F(ValoriRifiutati, ABridgePutBackBesideANarrowerPortIsNamedByTheStore) {
  using namespace LOADTXT2;
  TestSupport::UseProgramFolder();
  FRMMENU f;
  f.show();
  Apri(0,
       [](DatiProva& p) {
         DatiLuce& l = p.Luci[LuceScaricoPrincipale];
         l.LarghezzaTraversino = 3;
         l.Larghezza = 2;
       },
       "ponte.zrv");
  ASSERT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].Traversino, 0);
  msg.Clear();
  ShellTest::QuandoAperta<AREE_CONFIGURAZIONE_LUCI>([](AREE_CONFIGURAZIONE_LUCI& p) {
    ShellTest::Clicca(p.LblLuceSca[0]);
    ShellTest::QuandoAperta<FRMINS_MANOV>([](FRMINS_MANOV& m) { ShellTest::Clicca(m.CmdChiudi); });
    ShellTest::Clicca(p.CmdNext);
  });
  f.InserimentoItem[1]->trigger();
  EXPECT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].Traversino, -1) << "the bridge stored";
  ASSERT_EQ(msg.Shown().size(), 1u) << "no list of what other pages now refuse";
  const std::string larghezza = Entry::NomeLuce(LuceScaricoPrincipale) + " - B";
  EXPECT_EQ(msg.Shown()[0].prompt,
            Testo(MsgBox, 94) + "\n\n" + Platform::UCase(Testo(FrmConfLuci, 17)) + ": " + larghezza + ": 2.0 mm (" +
                Testo(MsgBox, 18) + ": [3.01; 54.0] mm " + Testo(MsgBox, 105) + " " + Testo(FrmConfLuci, 15) +
                " = 3 mm)\n" + Platform::UCase(Testo(FrmConfLuci, 13)) + ": " + Testo(FrmConfLuci, 15) + ": 3.0 mm (" +
                Testo(MsgBox, 86) + " " + larghezza + ": " + Testo(MsgBox, 87) + ")");
}

} // namespace
