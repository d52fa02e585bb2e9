#pragma once
// Port configuration words of the test being worked on, the port-layout distances and
// the area law of the test computed last.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace LUCI {

inline int16_t ScaricoConTraversino = 0; // 1: the main exhaust has a bridge
inline int16_t ScarichiAusiliari = 0;    // 1: auxiliary exhausts exist
inline int16_t ConfigTravasi = 0;        // number of transfer pairs, 1..3
inline int16_t ConfigBoost = 0;          // 0 none, 1 boost port, 2 boost port with a bridge
inline int16_t ConfigAspirazione = 0;    // 0 none, 1 intake port, 2 intake extended by a boost port
inline int16_t ConfigValvolaRotante = 0; // 1: the intake is a rotary valve

// The seven port-layout distances of each loaded test (slots 1..6; slot 0 unused), stored
// after the test in its project file. Each test keeps its own, so saving a test while
// others are compared writes that test's gaps and not those of the file opened last.
inline std::array<std::array<float, 7>, 7> DistanzeLuci{};
// The set of test t; slot 0 for a number outside 1..6.
inline std::array<float, 7>& DistanzeProva(int t) {
  return DistanzeLuci[static_cast<size_t>(t >= 1 && t <= 6 ? t : 0)];
}
// Downward offset of the intake port's band on the developed view, mm.
inline float ScostamentoAspirazione = 0.0f;

constexpr int PassiAreaLuci = 1441; // quarter-degree steps 0..1440
constexpr int GruppiAreaLuci = 9;   // groups 0..8
// Open area of group g at step s of the test computed last: index g * 1441 + s.
inline std::vector<float> AreaLuci(PassiAreaLuci* GruppiAreaLuci);
constexpr size_t IndiceAreaLuci(int gruppo, int passo) {
  return static_cast<size_t>(gruppo) * PassiAreaLuci + static_cast<size_t>(passo);
}

} // namespace LUCI

namespace LUCI {

// What the port-configuration page shows when its values are accepted.
struct SceltaConfigurazione {
  bool RaccordoScaricoVisibile = true;    // LuceSca(0): hidden means the main exhaust has a bridge
  bool ScarichiAusiliariVisibili = false; // LuceSca(4)
  bool Travaso2Visibile = false;          // LuceTra(2)
  bool Travaso3Visibile = false;          // LuceTra(4)
  bool BoostVisibile = false;             // Boost(0)
  bool AspirazioneVisibile = false;       // LuceAsp(0)
  int ChkBoost = 0;                       // check box values: 1 when ticked
  int ChkAsp = 0;
  int ChkValvola = 0;
};

// Sets the configuration words and the presence, bridge, rotary-valve flags and
// colours of the eight port records of the current test.
void MemorizzaConfigurazione(const SceltaConfigurazione& scelta);

} // namespace LUCI
