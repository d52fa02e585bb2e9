#pragma once
// What the run stepping now does (its engine, speed and cycle), kept where a watcher on
// another thread reads it while the run goes on (the tests' near-limit stop names it). The
// run writes it at each speed point's set-up and at each new cycle, with neither a lock nor
// an allocation; a reader retries while a point's set-up is being written.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace Prest {

class CronacaCorsa {
public:
  // A speed point set up: the engine (its name, the test slot it was built from), the speed.
  static void Punto(std::string_view motore, int prova, float regime) {
    const uint32_t s = sequenza_.load(std::memory_order_relaxed);
    sequenza_.store(s + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    const size_t n = std::min(motore.size(), nome_.size() - 1);
    for (size_t i = 0; i < nome_.size(); ++i) nome_[i].store(i < n ? motore[i] : '\0', std::memory_order_relaxed);
    prova_.store(prova, std::memory_order_relaxed);
    regime_.store(static_cast<int>(regime), std::memory_order_relaxed);
    ciclo_.store(1, std::memory_order_relaxed);
    sequenza_.store(s + 2, std::memory_order_release);
    passi_.fetch_add(1, std::memory_order_relaxed);
  }
  // A new cycle of the point.
  static void Ciclo(int ciclo) {
    ciclo_.store(ciclo, std::memory_order_relaxed);
    passi_.fetch_add(1, std::memory_order_relaxed);
  }
  // The points and cycles begun so far: a watcher that sees the count grow knows a run goes on.
  static uint64_t Avanzamento() { return passi_.load(std::memory_order_relaxed); }
  // The last point's engine, speed and cycle: "porta125.zrv (test 1) at 9000 rpm, cycle 12".
  static std::string Descrizione() {
    std::string nome;
    int prova = 0, regime = 0;
    for (int volta = 0; volta < 100; ++volta) {
      const uint32_t s = sequenza_.load(std::memory_order_acquire);
      if (s % 2 != 0) continue;
      nome.clear();
      for (const auto& c : nome_) {
        const char v = c.load(std::memory_order_relaxed);
        if (v == '\0') break;
        nome += v;
      }
      prova = prova_.load(std::memory_order_relaxed);
      regime = regime_.load(std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_acquire);
      if (sequenza_.load(std::memory_order_relaxed) == s) break;
    }
    return (nome.empty() ? std::string("an engine without a name") : nome) + " (test " + std::to_string(prova) +
           ") at " + std::to_string(regime) + " rpm, cycle " + std::to_string(ciclo_.load(std::memory_order_relaxed));
  }

private:
  inline static std::atomic<uint32_t> sequenza_{0};
  inline static std::array<std::atomic<char>, 96> nome_{};
  inline static std::atomic<int> prova_{0}, regime_{0}, ciclo_{0};
  inline static std::atomic<uint64_t> passi_{0};
};

} // namespace Prest
