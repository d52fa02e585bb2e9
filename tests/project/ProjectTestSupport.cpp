#include "ProjectTestSupport.h"

#include <algorithm>

#include "core/LOADTXT2.h"
#include "platform/Settings.h"
#include "project/AbilitaMenu.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/RecentFiles.h"
#include "TestSupport.h"

void CaricaTestiDiProva() {
  LOADTXT2::MsgBox.assign(30, "");
  LOADTXT2::MsgBox[10] = "Required file extension: *";
  LOADTXT2::MsgBox[24] = "The file cannot be opened";
  LOADTXT2::Tab.assign(5, "");
  LOADTXT2::Tab[3] = "Test #";
}

void AzzeraStatoGlobale() {
  TestSupport::UseProgramFolder();
  CaricaTestiDiProva();
  for (auto& p : Generale::Prove) p = DatiProva{};
  CommonDialog::ProvaAnteprima = DatiProva{};
  Generale::ProvaCorrente = 1;
  Generale::ProvaSalvata.fill(0);
  Generale::FileCaricato = 0;
  Generale::DatiPresenti = 0;
  Generale::ModoConfronto = 0;
  for (auto* t : {&Generale::RegimePrestazioni, &Generale::PotenzaPrestazioni, &Generale::CoppiaPrestazioni,
                  &Generale::SpostamentoPistone, &Generale::AltezzaLuciAngolo, &Generale::AreaLuciGrado,
                  &Generale::AreaLuciAngolo, &LUCI::AreaLuci})
    std::fill(t->begin(), t->end(), 0.0f);
  LUCI::DistanzeLuci.fill(0);
  LoadSaveFile::CartellaCorrente.clear();
  LoadSaveFile::NomeFileCorrente.clear();
  for (auto& s : LoadSaveFile::PercorsoProva) s.clear();
  Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, LoadSaveFile::SezioneRecenti);
  LoadSaveFile::AvvisoMenuRecenti = nullptr;
  Generale::AvvisoAbilitaMenu = nullptr;
}
