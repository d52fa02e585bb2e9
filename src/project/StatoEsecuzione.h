#pragma once
// Run-state flags that the graphs, the page-layout preview and the printouts read.
#include <cstdint>

namespace Generale {
// -1 while the page-layout preview is open.
inline int16_t AnteprimaStampaAperta = 0;
} // namespace Generale

namespace Grafici {
// Where the graphs draw: 0 the graph window.
inline int16_t DestinazioneDisegno = 0;
// Where the page-layout window was opened from: 1 the graph window, 0 the main window.
inline int16_t AnteprimaDaGrafici = 0;
} // namespace Grafici
