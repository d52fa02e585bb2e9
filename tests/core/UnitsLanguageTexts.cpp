// The reader of language texts belongs to the language loader. Where this test program
// is linked without it, this stand-in with the same contract (text n, "" when absent)
// takes its place; a linked loader's definition wins over this weak one.
#include "core/LOADTXT2.h"

namespace LOADTXT2 {
__attribute__((weak)) const std::string& Testo(const Sezione& s, int n) {
  static const std::string vuoto;
  if (n < 1 || n >= static_cast<int>(s.size())) return vuoto;
  return s[static_cast<size_t>(n)];
}
} // namespace LOADTXT2
