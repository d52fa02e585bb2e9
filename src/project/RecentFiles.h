#pragma once
// The six project files opened or saved last, newest first, kept in the settings store.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace LoadSaveFile {

constexpr int NumeroRecenti = 6;
inline const std::string SezioneRecenti = "Recent Files";
inline const std::string ChiaveRecente = "RecentFile";
inline const std::string RecenteVuoto = "Not Used";

// Set by the main window: rebuilds the recent-file menu entries after a change.
inline std::function<void()> AvvisoMenuRecenti;
// The other windows that show the list (the graph window), each under its own key while
// it lives: told after every change too.
inline std::map<const void*, std::function<void()>> AvvisiMenuRecenti;

// Positions 1..6 (element 0 unused); an empty position is "".
std::array<std::string, NumeroRecenti + 1> ElencoRecenti();
// Position 1..6 of path (letter case counting, as in file names), 0 when absent.
int16_t TrovaRecente(std::string& percorso);
void AggiungiRecente(std::string& percorso);
// Moves positions below `posizione` (all when 0) down by one and puts path first.
void SpostaRecenti(std::string& percorso, int16_t& posizione);
void RimuoviRecente(std::string& percorso);

} // namespace LoadSaveFile
