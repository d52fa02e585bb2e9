#pragma once
// The tab the report opens on: the data section last worked on. The data pages and the
// developed view set it when they are left or lead to the report; the report only reads it.
#include <cstdint>

namespace Generale {
// 0 crank mechanism, 1 ports, 2 reed valve, 3 intake, 4 combustion, 5 exhaust.
inline int16_t PaginaReport = 0;
} // namespace Generale
