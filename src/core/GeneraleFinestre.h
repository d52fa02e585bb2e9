#pragma once
// Window helpers that need no widgets: text shortening and form placement arithmetic.
#include <cstdint>
#include <string>

namespace Generale {

// A text longer than max (max > 9) becomes its first third, "..." and its last third,
// counted in the characters it shows (a name PathInText put in it, in any script, too).
std::string AbbreviaTesto(const std::string& testo, int16_t max);

struct Rettangolo {
  int left = 0, top = 0, width = 0, height = 0;
};

// Where a form of the given size goes when centred over its owner: moved left or up so
// that it does not pass the screen's right or bottom edge, then held at 0 so a form
// larger than the screen shows its top-left corner (title bar and first controls).
Rettangolo PosizioneCentrata(const Rettangolo& owner, int formWidth, int formHeight, const Rettangolo& schermo);

} // namespace Generale
