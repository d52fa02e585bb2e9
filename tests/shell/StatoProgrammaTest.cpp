// The one reset of the program's state: every module value that a header declares is
// reset, the reset gives the start-up state back, and New keeps what it always kept.
#include <QFile>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>

#include "ports/AreeSagomaMisura.h"
#include "ports/LuciTabelle.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/Prove.h"
#include "project/StatoEsecuzione.h"
#include "shell/Avvio.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"

namespace {

// The path is taken relative to ZARVEL_SOURCE_DIR. If the file cannot be opened, the EXPECT marks
// the test failed and an empty string is returned, so the callers then find no variables in it.
std::string Leggi(const std::string& relativo) {
  QFile f(QStringLiteral(ZARVEL_SOURCE_DIR "/") + QString::fromStdString(relativo));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relativo;
  return f.readAll().toStdString();
}

// Names of the module variables a header declares ("inline" and not constant); the
// hooks that windows install (std::function) belong to their windows, not to the state.
std::set<std::string> VariabiliDi(const std::string& testo) {
  // Line comments are stripped first, so a declaration inside a comment is not counted.
  const std::string s = std::regex_replace(testo, std::regex("//[^\n]*"), "");
  std::set<std::string> nomi;
  // The capture runs from the word inline to the next semicolon, across lines. For example,
  // "inline int A = 0, B{};" captures "int A = 0, B{}".
  static const std::regex dichiarazione(R"(\binline\s+([^;]*);)");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), dichiarazione); it != std::sregex_iterator(); ++it) {
    std::string d = (*it)[1];
    // A capture is skipped if it begins with const or static, or if it contains std::function
    // anywhere in it.
    if (d.rfind("const", 0) == 0 || d.rfind("static", 0) == 0 || d.find("std::function") != std::string::npos) continue;
    // Declarators at nesting depth 0, separated by commas; the name precedes its
    // initializer (or ends the declarator).
    int prof = 0;
    std::string corrente;
    std::vector<std::string> parti;
    for (char c : d) {
      // The depth counts every kind of bracket, so that a comma inside a template, a call, braces
      // or an index does not split the declaration. For example, "int A = 0, B{}" splits into "int
      // A = 0" and " B{}", while "std::map<int, float> M" stays whole.
      if (c == '<' || c == '(' || c == '{' || c == '[') ++prof;
      if (c == '>' || c == ')' || c == '}' || c == ']') --prof;
      if (c == ',' && prof == 0) {
        parti.push_back(corrente);
        corrente.clear();
      } else {
        corrente += c;
      }
    }
    parti.push_back(corrente);
    // The name is the last word of a part that is followed only by an initializer ("= ...",
    // "{...}" or "(...)") or by nothing. So "int A = 0" gives A and " B{}" gives B.
    static const std::regex nome(R"((\w+)\s*(=[\s\S]*|\{[\s\S]*\}|\([\s\S]*\))?\s*$)");
    for (const std::string& p : parti) {
      std::smatch m;
      if (std::regex_search(p, m, nome)) nomi.insert(m[1]);
    }
  }
  return nomi;
}

// Each module's reset source must contain, as a whole word, every variable its headers declare,
// apart from the configuration names. A header in which no variable is found fails as well.
TEST(StatoProgramma, EveryModuleVariableIsReset) {
  struct Modulo {
    const char* reset;
    std::vector<const char*> intestazioni;
  };
  const Modulo moduli[] = {
      {"src/simulation/PrestStato.cpp", {"src/simulation/PrestStato.h"}},
      {"src/project/AzzeraStato.cpp",
       {"src/ports/LuciTabelle.h", "src/ports/AreeSagomaMisura.h", "src/project/ConfigurazioneLuci.h",
        "src/project/VersionePrecedente.h", "src/project/CalcoliVariabili.h", "src/project/Prove.h",
        "src/project/StatoEsecuzione.h", "src/project/CommonDialog.h", "src/project/LoadSaveFile.h",
        "src/core/GeneraleReport.h"}},
      {"src/graphs/AzzeraStatoGrafici.cpp",
       {"src/graphs/GraficiCurve.h", "src/graphs/GraficiFinestra.h", "src/graphs/GraficiCostruttori.h",
        "src/graphs/FunzioniGrafici.h"}},
      {"src/tables/TabelleStato.cpp", {"src/tables/TabelleStato.h"}},
  };
  // Read at start-up from the settings: configuration, not state.
  const std::set<std::string> configurazione{"UltimaCartellaSalvata"};
  for (const Modulo& m : moduli) {
    const std::string reset = Leggi(m.reset);
    for (const char* h : m.intestazioni) {
      const auto nomi = VariabiliDi(Leggi(h));
      EXPECT_FALSE(nomi.empty()) << h;
      for (const std::string& n : nomi) {
        if (configurazione.count(n)) continue;
        // The word-bounded search shows only that the name appears somewhere in the reset source,
        // for instance in an assignment.
        EXPECT_TRUE(std::regex_search(reset, std::regex("\\b" + n + "\\b"))) << n << " of " << h << " is not reset";
      }
    }
  }
}

// Values are changed across several modules, and then a single AzzeraStatoProgramma call must
// restore the start-up state. This includes the non-zero start-up values: ProvaCorrente 1,
// FasaturaVariabile "N" and ScalaPressione 2.
TEST(StatoProgramma, TheResetGivesBackTheStartUpState) {
  Generale::Prove[3].NomeProva = "left behind";
  Generale::ProvaCorrente = 3;
  Generale::ProvaSalvata[2] = 0;
  Generale::SpostamentoPistone[Generale::IndiceProva(10, 2)] = 4.5f;
  LUCI::DistanzeProva(2)[2] = 7;
  LUCI::AltezzaAperta(5, 2) = 3;
  LUCI::AreaLuci[100] = 2;
  Calcoli::Alesaggio = 54;
  Calcoli::FasaturaVariabile = "S";
  Prest::Interrompi = -1;
  Prest::ScalaPressione = 5;
  Grafici::DestinazioneDisegno = 1;
  LoadSaveFile::PercorsoProva[1] = "/p/a.zrv";

  Avvio::AzzeraStatoProgramma();
  EXPECT_EQ(Generale::Prove[3].NomeProva, "");
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1); // one empty test, saved
  // After the reset, only entry 1 of ProvaSalvata is marked saved. Entry 2 reads 0.
  EXPECT_EQ(Generale::ProvaSalvata[2], 0);
  EXPECT_EQ(Generale::SpostamentoPistone[Generale::IndiceProva(10, 2)], 0.0f);
  // The size is checked as well, so that a reset which shrank the vector instead of refilling it
  // would fail.
  EXPECT_EQ(Generale::SpostamentoPistone.size(), size_t(Generale::RigheTabella * Generale::MassimoProve));
  EXPECT_EQ(LUCI::DistanzeProva(2)[2], 0.0f);
  EXPECT_EQ(LUCI::AltezzaAperta(5, 2), 0.0f);
  EXPECT_EQ(LUCI::AreaLuci[100], 0.0f);
  EXPECT_EQ(Calcoli::Alesaggio, 0.0f);
  EXPECT_EQ(Calcoli::FasaturaVariabile, "N");
  EXPECT_EQ(Prest::Interrompi, 0);
  EXPECT_EQ(Prest::ScalaPressione, 2.0f);
  EXPECT_EQ(Grafici::DestinazioneDisegno, 0);
  EXPECT_EQ(LoadSaveFile::PercorsoProva[1], "");
}

TEST(StatoProgramma, NewKeepsWhatANewProjectAlwaysKept) {
  Generale::ProvaCorrente = 2;
  Generale::Prove[1].Manovellismo.Alesaggio = 54;
  Generale::Prove[1].Luci[LuceScaricoPrincipale].AreaAngolo = 123;
  LUCI::DistanzeProva(1)[1] = 7;
  Generale::DatiPresenti = -1;
  LoadSaveFile::NomeFileCorrente = "a.zrv";

  // The NuovoProgetto reset clears the test count, the data flag, the tests, the file name and the
  // port distances. The last two checks show what it keeps and what it drops.
  Avvio::AzzeraStatoProgramma(Avvio::Azzeramento::NuovoProgetto);
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(Generale::DatiPresenti, 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Alesaggio, 0.0f);
  EXPECT_EQ(LoadSaveFile::NomeFileCorrente, "");
  // Area figures stay until recomputed; the port distances go with the tests.
  EXPECT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].AreaAngolo, 123.0f);
  EXPECT_EQ(LUCI::DistanzeProva(1)[1], 0.0f);
}

} // namespace
