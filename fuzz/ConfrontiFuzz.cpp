// Built without the coverage's instrumentation: the hooks below are what it calls, and
// the mutation must not record comparisons of its own.
#include "ConfrontiFuzz.h"

#include <array>

extern "C" size_t LLVMFuzzerMutate(uint8_t* dati, size_t n, size_t massimo);

namespace {

// The latest operands of each place in the code that compared integers, by a hash of
// the place (two places that share an entry take turns in it).
std::array<Fuzz::Confronto, 4096> confronti;

// Counts the runs: each mutation starts the next.
uint32_t giro = 1;

inline void Registra(uintptr_t posto, int64_t a, int64_t b, bool costante) {
  Fuzz::Confronto& c = confronti[(posto * 0x9E3779B97F4A7C15ull) >> 52];
  c.posto = posto;
  c.a = a;
  c.b = b;
  c.costante = costante;
  c.giro = giro;
}

Fuzz::Guida guida;

} // namespace

// Each hook records the comparison, then hands it on to libFuzzer's own hook by a jump,
// so that libFuzzer still sees the place of the comparison as its caller. The hooks take
// unsigned operands, recorded as the signed values of their width, as the fields hold
// them; a constant is always the first operand.
#define ZARVEL_AGGANCIO(nome, tipo, conSegno, costante)                                                                \
  extern "C" void __real_##nome(tipo a, tipo b);                                                                       \
  extern "C" __attribute__((no_sanitize("coverage"))) void __wrap_##nome(tipo a, tipo b) {                             \
    Registra(reinterpret_cast<uintptr_t>(__builtin_return_address(0)), static_cast<conSegno>(a),                       \
             static_cast<conSegno>(b), costante);                                                                      \
    [[clang::musttail]] return __real_##nome(a, b);                                                                    \
  }

ZARVEL_AGGANCIO(__sanitizer_cov_trace_cmp2, uint16_t, int16_t, false)
ZARVEL_AGGANCIO(__sanitizer_cov_trace_const_cmp2, uint16_t, int16_t, true)
ZARVEL_AGGANCIO(__sanitizer_cov_trace_cmp4, uint32_t, int32_t, false)
ZARVEL_AGGANCIO(__sanitizer_cov_trace_const_cmp4, uint32_t, int32_t, true)

namespace Fuzz {

size_t MutaStruttura(uint8_t* dati, size_t n, size_t massimo, unsigned seme, LettoreCampi leggi) {
  // What the run of the last move's input showed; the runs after this move count anew.
  guida.Osserva(confronti, giro);
  ++giro;
  std::minstd_rand caso(seme | 1u);
  const unsigned tiro = caso() % 6;
  if (tiro < 4) {
    const Mossa mosse[] = {Mossa::Confronto, Mossa::Confronto, Mossa::Valore, Mossa::Sonda};
    const std::vector<Campo> campi = leggi(dati, n);
    if (guida.Muta(dati, n, campi, confronti, mosse[tiro], caso)) return n;
  }
  return LLVMFuzzerMutate(dati, n, massimo);
}

} // namespace Fuzz
