/*
 * Sets up what the project tests share: fills the message texts they compare against, and resets
 * program state, recent-file settings and both notification hooks.
 */
#include "ProjectTestSupport.h"

#include <algorithm>

#include "TestSupport.h"
#include "core/DECODWIN.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Settings.h"
#include "project/AbilitaMenu.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/RecentFiles.h"
#include "shell/Avvio.h"

void CaricaTestiDiProva() {
  // 130 empty entries, so any index not set below reads as an empty text.
  LOADTXT2::MsgBox.assign(130, "");
  LOADTXT2::MsgBox[10] = "Required file extension: *";
  LOADTXT2::MsgBox[24] = "The file cannot be opened";
  LOADTXT2::MsgBox[119] = "The file ends early";
  LOADTXT2::MsgBox[120] = "Too many curve points";
  LOADTXT2::MsgBox[121] = "Not a project file";
  LOADTXT2::MsgBox[122] = "Older file stopped at";
  LOADTXT2::Tab.assign(5, "");
  LOADTXT2::Tab[3] = "Test #";
}

void AzzeraStatoGlobale() {
  TestSupport::UseProgramFolder();
  CaricaTestiDiProva();
  Avvio::AzzeraStatoProgramma();
  Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, LoadSaveFile::SezioneRecenti);
  // Both hooks are cleared, so a lambda from an earlier test, capturing that test's locals, is not
  // called again.
  LoadSaveFile::AvvisoMenuRecenti = nullptr;
  Generale::AvvisoAbilitaMenu = nullptr;
}

bool DecodificaLingua(const std::string& base) {
  try {
    DECODWIN::DecodificaFileLingua(base);
  } catch (const Platform::ProgramEnded&) {
    return false;
  }
  return true;
}
