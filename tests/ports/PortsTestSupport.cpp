// The language loader may not be linked into every test program: this stand-in gives
// the same answer and yields to the real one when present.
#include "core/LOADTXT2.h"

namespace LOADTXT2 {
__attribute__((weak)) const std::string& Testo(const Sezione& s, int n) {
  static const std::string vuoto;
  return n >= 1 && static_cast<size_t>(n) < s.size() ? s[static_cast<size_t>(n)] : vuoto;
}
} // namespace LOADTXT2
