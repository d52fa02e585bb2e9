/*
 * Checks the recent-files list: AggiungiRecente puts a path first or moves it there, six places
 * are kept and the oldest drops out. RimuoviRecente closes the gap, and each place is mirrored in
 * the settings.
 */
#include <gtest/gtest.h>

#include "ProjectTestSupport.h"
#include "platform/Settings.h"
#include "project/LoadSaveFile.h"
#include "project/RecentFiles.h"

namespace {

using Elenco = std::vector<std::string>;

Elenco Attuale() {
  Elenco e;
  for (const std::string& s : LoadSaveFile::ElencoRecenti()) e.push_back(s);
  // Element 0 is dropped, so the comparisons cover the six places only.
  e.erase(e.begin()); // position 0 is not used
  return e;
}

void Apri(std::initializer_list<std::string> percorsi) {
  for (std::string p : percorsi) LoadSaveFile::AggiungiRecente(p);
}

class RecentFiles : public ::testing::Test {
protected:
  void SetUp() override { AzzeraStatoGlobale(); }
};

TEST_F(RecentFiles, NewestFirstAndMovedToTheTop) {
  int avvisi = 0;
  LoadSaveFile::AvvisoMenuRecenti = [&avvisi] { ++avvisi; };
  Apri({"/p/A.zrv", "/p/B.zrv", "/p/C.zrv"});
  EXPECT_EQ(Attuale(), (Elenco{"/p/C.zrv", "/p/B.zrv", "/p/A.zrv", "", "", ""}));
  Apri({"/p/B.zrv"});
  EXPECT_EQ(Attuale(), (Elenco{"/p/B.zrv", "/p/C.zrv", "/p/A.zrv", "", "", ""})) << "moved to the top";
  Apri({"/p/B.zrv"});
  // The path already at the top leaves the order unchanged.
  EXPECT_EQ(Attuale(), (Elenco{"/p/B.zrv", "/p/C.zrv", "/p/A.zrv", "", "", ""})) << "the newest is not moved";
  // File names that differ in letter case are two files here: two entries.
  Apri({"/p/b.ZRV"});
  // Comparison is case-sensitive, so "/p/b.ZRV" becomes a fourth entry beside "/p/B.zrv".
  EXPECT_EQ(Attuale(), (Elenco{"/p/b.ZRV", "/p/B.zrv", "/p/C.zrv", "/p/A.zrv", "", ""})) << "another file";
  std::string altro = "/p/b.zrv";
  EXPECT_EQ(LoadSaveFile::TrovaRecente(altro), 0);
  LoadSaveFile::RimuoviRecente(altro);
  EXPECT_EQ(Attuale(), (Elenco{"/p/b.ZRV", "/p/B.zrv", "/p/C.zrv", "/p/A.zrv", "", ""})) << "nothing removed";
  EXPECT_EQ(avvisi, 6);
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile1"), "/p/b.ZRV");
  // Only four entries exist, so the fifth setting is absent and reads as the default.
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile5", "Not Used"), "Not Used");
}

TEST_F(RecentFiles, SeventhFileDropsTheOldest) {
  Apri({"/1", "/2", "/3", "/4", "/5", "/6", "/7"});
  // The seventh path pushes "/1", the oldest, out.
  EXPECT_EQ(Attuale(), (Elenco{"/7", "/6", "/5", "/4", "/3", "/2"}));
  std::string primo = "/1";
  EXPECT_EQ(LoadSaveFile::TrovaRecente(primo), 0);
  Apri({"/4"});
  EXPECT_EQ(Attuale(), (Elenco{"/4", "/7", "/6", "/5", "/3", "/2"}));
}

TEST_F(RecentFiles, RemovingClosesTheGap) {
  Apri({"/4", "/3", "/2", "/1"});
  std::string due = "/2";
  EXPECT_EQ(LoadSaveFile::TrovaRecente(due), 2);
  LoadSaveFile::RimuoviRecente(due);
  // Entries behind the removed "/2" move up one place.
  EXPECT_EQ(Attuale(), (Elenco{"/1", "/3", "/4", "", "", ""}));
  // The fourth setting is deleted once only three entries remain.
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile4", "Not Used"), "Not Used");
  std::string assente = "/9";
  LoadSaveFile::RimuoviRecente(assente);
  std::string ultimo = "/4";
  LoadSaveFile::RimuoviRecente(ultimo);
  // Removing the absent "/9" changes nothing, and removing "/4" empties the third place.
  EXPECT_EQ(Attuale(), (Elenco{"/1", "/3", "", "", "", ""}));
}

} // namespace
