// Shell helpers without widgets: text shortening, placement, caption, enabling rules,
// the unsaved-tests prompt and the start-up paths.
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/GeneraleFinestre.h"
#include "core/LOADTXT2.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "project/AbilitaMenu.h"
#include "project/LoadSaveFile.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "project/StatoEsecuzione.h"
#include "project/Titoli.h"
#include "shell/Avvio.h"

using namespace Generale;

TEST(ShellHelpers, AbbreviaTestoKeepsShortTextsAndCutsLongOnesIntoThirds) {
  const std::string quaranta(20, 'a');
  const std::string testo40 = quaranta + std::string(20, 'b');
  struct Caso {
    std::string testo;
    int16_t max;
    std::string atteso;
  };
  const Caso casi[] = {
      {std::string(40, 'x'), 9, std::string(40, 'x')}, // max 9: unchanged
      {"abcdefghijkl", 12, "abcdefghijkl"},            // exactly max: unchanged
      {"abcdefghijklmnopqrst", 12, "abcd...qrst"},     // 4 + 3 + 4 = 11
      {testo40, 30, std::string(10, 'a') + "..." + std::string(10, 'b')},
      {"", 20, ""},
  };
  for (const Caso& c : casi) EXPECT_EQ(AbbreviaTesto(c.testo, c.max), c.atteso) << c.testo << " " << c.max;
  // A name in another script is cut by its characters, as the same rule cuts a Latin-1 one:
  // never inside a character's bytes.
  const QString nome = QStringLiteral(
      "\u0434\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c-\u043c\u043e\u0442\u043e\u0440-\u0442\u0435\u0441\u0442");
  const std::string testo = Platform::PathInText(Platform::PathFromQString(nome));
  EXPECT_EQ(Platform::ShownText(AbbreviaTesto(testo, 15)),
            QStringLiteral("\u0434\u0432\u0438\u0433\u0430...-\u0442\u0435\u0441\u0442"));
  EXPECT_EQ(AbbreviaTesto(testo, 20), testo) << "20 characters (38 bytes in UTF-8) fit 20";
}

TEST(ShellHelpers, PosizioneCentrataStaysOnScreenAndClampsAtTopLeft) {
  const Rettangolo schermo{0, 0, 1000, 800};
  struct Caso {
    Rettangolo owner;
    int w, h;
    int left, top;
  };
  const Caso casi[] = {
      {{0, 0, 1000, 800}, 400, 200, 300, 300},    // plain centring
      {{700, 100, 300, 300}, 420, 100, 580, 200}, // would pass the right edge: moved left
      {{100, 650, 300, 150}, 200, 300, 150, 500}, // would pass the bottom: moved up
      {{0, 0, 1000, 800}, 1200, 900, 0, 0},       // larger than the screen: top-left shows
      {{-300, -200, 400, 300}, 200, 100, 0, 0},   // owner partly off the screen
  };
  for (const Caso& c : casi) {
    const Rettangolo r = PosizioneCentrata(c.owner, c.w, c.h, schermo);
    EXPECT_EQ(r.left, c.left) << c.w << "x" << c.h;
    EXPECT_EQ(r.top, c.top) << c.w << "x" << c.h;
    EXPECT_EQ(r.width, c.w);
    EXPECT_EQ(r.height, c.h);
  }
}

TEST(ShellHelpers, CaptionCarriesCompanyProductVersionAndTheLoadedTests) {
  ShellTest::TestiNoti();
  ShellTest::StatoIniziale();
  const std::string inizio = App::CompanyName + " " + App::ProductName + " " + std::to_string(App::Major) + "." +
                             std::to_string(App::Minor) + "   Engine - [Main menu";
  EXPECT_EQ(TitoloFinestra("Main menu"), inizio + "]");

  LoadSaveFile::PercorsoProva[1] = "/p/a.zrv";
  EXPECT_EQ(TitoloFinestra("Main menu"), inizio + " - /p/a.zrv]");

  LoadSaveFile::PercorsoProva[1].clear();
  ModoConfronto = -1;
  EXPECT_EQ(TitoloFinestra("Main menu"), inizio + " - ]");

  ProvaCorrente = 2;
  EXPECT_EQ(TitoloFinestra("Main menu"), inizio + " - 2 tests]");
  ShellTest::StatoIniziale();
}

TEST(ShellHelpers, EnablingFollowsTheFlagsOfVisibleTests) {
  PagineProva tutte;
  tutte.manovellismo = tutte.distribuzione = tutte.configurazione = tutte.distanze = tutte.luci = -1;
  tutte.lamelle = tutte.alimentazione = tutte.combustione = tutte.scarico = -1;

  // Hidden test 1 with every page and an empty test 2: nothing flag-driven qualifies.
  PagineProva nascosta = tutte;
  nascosta.nascosta = true;
  Abilitazioni a = CalcolaAbilitazioni({nascosta, PagineProva{}}, 0);
  EXPECT_FALSE(a.simulazione);
  EXPECT_FALSE(a.menuGrafici);
  EXPECT_FALSE(a.menuTabelle);
  for (int i = 7; i <= 15; ++i) EXPECT_FALSE(a.inserimento[static_cast<size_t>(i)]) << i;
  EXPECT_FALSE(a.finestraGrafici);
  EXPECT_FALSE(a.tabellaGrandezze);
  EXPECT_FALSE(a.salva);

  // With kinematics present the graphs and tables menus open for any visible test, as
  // the table says, though the hidden one still counts for nothing.
  a = CalcolaAbilitazioni({nascosta, PagineProva{}}, -1);
  EXPECT_TRUE(a.menuGrafici);
  EXPECT_TRUE(a.menuTabelle);
  EXPECT_TRUE(a.salva);
  EXPECT_FALSE(a.simulazione);
  a = CalcolaAbilitazioni({nascosta}, -1);
  EXPECT_FALSE(a.menuGrafici);

  a = CalcolaAbilitazioni({tutte}, 0);
  EXPECT_TRUE(a.simulazione);
  for (int i = 7; i <= 15; ++i) EXPECT_TRUE(a.inserimento[static_cast<size_t>(i)]) << i;

  // Reed pack alone opens the tables menu; combustion alone the graphs menu too.
  PagineProva lamelle;
  lamelle.lamelle = -1;
  a = CalcolaAbilitazioni({lamelle}, 0);
  EXPECT_TRUE(a.menuTabelle);
  EXPECT_FALSE(a.menuGrafici);
  EXPECT_TRUE(a.inserimento[12]); // intake after the reed pack

  // Rotary valve with the port pages done: intake yes, reed pack no.
  PagineProva rotante;
  rotante.valvolaRotante = -1;
  rotante.luci = -1;
  a = CalcolaAbilitazioni({rotante}, 0);
  EXPECT_TRUE(a.inserimento[12]);
  EXPECT_FALSE(a.inserimento[11]);
  rotante.lamelle = -1;
  rotante.luci = 0;
  EXPECT_FALSE(CalcolaAbilitazioni({rotante}, 0).inserimento[12]); // the reed flag does not count
}

TEST(ShellHelpers, ChiediSalvataggioAsksOnlyForUnsavedTestsAndStopsWhenTheyStayUnsaved) {
  ShellTest::StatoIniziale();
  TestSupport::ScriptedMessages msg;
  int salvataggi = 0;
  bool salvaDavvero = false;
  SalvaComeDaPrompt = [&] {
    ++salvataggi;
    if (salvaDavvero) ProvaSalvata.fill(-1);
  };

  EXPECT_EQ(ChiediSalvataggio(-1, "save?", 35), 0);
  EXPECT_TRUE(msg.Shown().empty()); // the untouched start-up test counts as saved

  ProvaCorrente = 2;
  ProvaSalvata[2] = 0;
  struct Caso {
    int risposta;
    bool salva;
    int16_t cancel;
    int dialoghi;
  };
  const Caso casi[] = {
      {Platform::vbCancel, false, -1, 0},
      {Platform::vbNo, false, 0, 0},
      {Platform::vbYes, false, -1, 1}, // Save As left without saving: the caller stops
      {Platform::vbYes, true, 0, 1},
  };
  for (const Caso& c : casi) {
    ProvaSalvata[2] = 0;
    salvataggi = 0;
    salvaDavvero = c.salva;
    msg.Clear();
    msg.Answer(c.risposta);
    EXPECT_EQ(ChiediSalvataggio(-1, "save?", 35), c.cancel) << c.risposta;
    ASSERT_EQ(msg.Shown().size(), 1u);
    EXPECT_EQ(msg.Shown()[0].prompt, "save?");
    EXPECT_EQ(msg.Shown()[0].style, 35);
    EXPECT_EQ(salvataggi, c.dialoghi);
  }

  // checkAll 0 examines the current test only; 1 is unsaved, 2 saved: no prompt.
  ProvaSalvata[1] = 0;
  ProvaSalvata[2] = -1;
  msg.Clear();
  EXPECT_EQ(ChiediSalvataggio(0, "save?", 35), 0);
  EXPECT_TRUE(msg.Shown().empty());
  SalvaComeDaPrompt = nullptr;
  ShellTest::StatoIniziale();
}

TEST(ShellHelpers, StartUpFolderAndVersionText) {
  // No folder kept: the user's documents, or home when there are none; never the
  // program's folder.
  LoadSaveFile::CartellaProgramma = "/opt/zarvel/";
  for (const char* app : {"Mordax", "Zarvel"}) Platform::DeleteSetting(app, "System", "LastDirectory");
  {
    ShellTest::UtenteDiProva utente;
    const std::string documenti = Platform::PathFromQString(utente.Documenti());
    Avvio::LeggiUltimaCartella();
    EXPECT_EQ(LoadSaveFile::UltimaCartellaSalvata, documenti + "/");
    EXPECT_EQ(LoadSaveFile::CartellaCorrente, documenti);
    ASSERT_TRUE(QDir(utente.Documenti()).removeRecursively());
    Avvio::LeggiUltimaCartella();
    EXPECT_EQ(LoadSaveFile::CartellaCorrente, Platform::PathFromQString(utente.casa.path()));
  }

  Platform::SaveSetting("Mordax", "System", "LastDirectory", "/home/u/engines/");
  Avvio::LeggiUltimaCartella();
  EXPECT_EQ(LoadSaveFile::CartellaCorrente, "/home/u/engines");

  Platform::SaveSetting("Mordax", "System", "LastDirectory", "");
  Avvio::LeggiUltimaCartella();
  EXPECT_EQ(LoadSaveFile::CartellaCorrente, "");
  Platform::DeleteSetting("Mordax", "System", "LastDirectory");

  const std::string v = Avvio::TestoVersione();
  EXPECT_EQ(v.size(), 5u);
  EXPECT_EQ(v, Platform::FixedText(std::to_string(App::Major) + "." + std::to_string(App::Minor), 5));
}
