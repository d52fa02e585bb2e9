/*
 * Widget-free window helpers: shortening goes to Platform::ShownChars; placement centres a
 * rectangle on its owner, then clamps it to the screen.
 */
#include "core/GeneraleFinestre.h"

#include <algorithm>

#include "platform/Path.h"

namespace Generale {

std::string AbbreviaTesto(const std::string& testo, int16_t max) {
  return Platform::ShownChars(testo).Abbreviated(max);
}

Rettangolo PosizioneCentrata(const Rettangolo& owner, int formWidth, int formHeight, const Rettangolo& schermo) {
  Rettangolo r{owner.left + (owner.width - formWidth) / 2, owner.top + (owner.height - formHeight) / 2, formWidth,
               formHeight};
  const int destra = schermo.left + schermo.width, basso = schermo.top + schermo.height;
  if (r.left + formWidth > destra) r.left = destra - formWidth;
  if (r.top + formHeight > basso) r.top = basso - formHeight;
  // Example: a form 1000 wide over an owner and screen 800 wide from 0 gets left -100, then -200
  // at the right edge, then 0 here.
  r.left = std::max(r.left, schermo.left);
  r.top = std::max(r.top, schermo.top);
  return r;
}

} // namespace Generale
