#include "core/GeneraleFinestre.h"

#include <algorithm>

namespace Generale {

namespace {
// Its first and last thirds around three dots, counted in the text's own units.
template <class Testo> Testo Abbrevia(const Testo& testo, int16_t max, const Testo& puntini) {
  if (max <= 9 || testo.size() <= static_cast<size_t>(max)) return testo;
  const size_t n = static_cast<size_t>(max / 3);
  return testo.substr(0, n) + puntini + testo.substr(testo.size() - n);
}
} // namespace

std::string AbbreviaTesto(const std::string& testo, int16_t max) { return Abbrevia(testo, max, std::string("...")); }

std::u32string AbbreviaTesto(const std::u32string& testo, int16_t max) {
  return Abbrevia(testo, max, std::u32string(U"..."));
}

Rettangolo PosizioneCentrata(const Rettangolo& owner, int formWidth, int formHeight, const Rettangolo& schermo) {
  Rettangolo r{owner.left + (owner.width - formWidth) / 2, owner.top + (owner.height - formHeight) / 2, formWidth,
               formHeight};
  const int destra = schermo.left + schermo.width, basso = schermo.top + schermo.height;
  if (r.left + formWidth > destra) r.left = destra - formWidth;
  if (r.top + formHeight > basso) r.top = basso - formHeight;
  r.left = std::max(r.left, schermo.left);
  r.top = std::max(r.top, schermo.top);
  return r;
}

} // namespace Generale
