/*
 * Keeps the recent-file list in the settings store under keys RecentFile1..6; an unset key reads
 * as "Not Used", and that value or "" counts as an empty position. AggiungiRecente finds the path
 * and, unless it is already first, shifts the entries above its old place down one and writes it
 * to position 1. RimuoviRecente deletes the path's key and closes the gap. Both then notify the
 * main window and every registered window.
 */
#include "project/RecentFiles.h"

#include "platform/Settings.h"
#include "project/LoadSaveFile.h"

namespace LoadSaveFile {

namespace {
std::string Chiave(int n) { return ChiaveRecente + std::to_string(n); }

std::string Leggi(int n) { return Platform::GetPathSetting(NomeImpostazioni, SezioneRecenti, Chiave(n), RecenteVuoto); }
bool HaPercorso(const std::string& v) { return !v.empty() && v != RecenteVuoto; }

void Avvisa() {
  if (AvvisoMenuRecenti) AvvisoMenuRecenti();
  const auto altre = AvvisiMenuRecenti; // a window may come or go meanwhile
  for (const auto& [finestra, avviso] : altre)
    if (avviso && AvvisiMenuRecenti.count(finestra)) avviso();
}
} // namespace

std::array<std::string, NumeroRecenti + 1> ElencoRecenti() {
  std::array<std::string, NumeroRecenti + 1> elenco;
  for (int n = 1; n <= NumeroRecenti; ++n) {
    std::string v = Leggi(n);
    if (HaPercorso(v)) elenco[static_cast<size_t>(n)] = v;
  }
  return elenco;
}

int16_t TrovaRecente(std::string& percorso) {
  auto elenco = ElencoRecenti();
  for (int n = 1; n <= NumeroRecenti; ++n) {
    const std::string& v = elenco[static_cast<size_t>(n)];
    // The same bytes name the same file: names are case-sensitive here ("LAMB.zrv" and
    // "lamB.zrv" are two files), and two names differing beyond Latin-1 are two files.
    if (!v.empty() && v == percorso) return static_cast<int16_t>(n);
  }
  return 0;
}

void SpostaRecenti(std::string& percorso, int16_t& posizione) {
  // Absent path (0): start at 5, so entry 6 is overwritten and the oldest drops out. Path at 3:
  // entries 2 and 1 move to 3 and 2.
  int da = posizione == 0 ? NumeroRecenti - 1 : posizione - 1;
  // Going downwards copies each entry before the one above overwrites it.
  for (int n = da; n >= 1; --n) {
    std::string v = Leggi(n);
    if (HaPercorso(v)) Platform::SavePathSetting(NomeImpostazioni, SezioneRecenti, Chiave(n + 1), v);
  }
  Platform::SavePathSetting(NomeImpostazioni, SezioneRecenti, Chiave(1), percorso);
}

void AggiungiRecente(std::string& percorso) {
  int16_t p = TrovaRecente(percorso);
  // Already first: nothing moves, but the menus are still told.
  if (p != 1) SpostaRecenti(percorso, p);
  Avvisa();
}

void RimuoviRecente(std::string& percorso) {
  int16_t a = TrovaRecente(percorso);
  if (a == 0) return;
  Platform::DeleteSetting(NomeImpostazioni, SezioneRecenti, Chiave(a));
  // Removing position 2 moves 3..6 up to 2..5, leaving 6 unset.
  for (int i = a + 1; i <= NumeroRecenti; ++i) {
    std::string v = Leggi(i);
    if (!HaPercorso(v)) continue;
    Platform::DeleteSetting(NomeImpostazioni, SezioneRecenti, Chiave(i));
    Platform::SavePathSetting(NomeImpostazioni, SezioneRecenti, Chiave(i - 1), v);
  }
  Avvisa();
}

} // namespace LoadSaveFile
