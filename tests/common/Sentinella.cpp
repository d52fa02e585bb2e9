// The near-limit stop: a thread of its own with its own clock, so that it works in a test
// that runs no event loop (a simulation stepped headless, a loop that never yields) as in
// one that drives windows.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "CartelleProcesso.h"
#include "TestSupport.h"
#include "simulation/CronacaCorsa.h"
#include "simulation/PrestStato.h"

namespace TestSupport {

namespace {

using Orologio = std::chrono::steady_clock;

// Never destroyed: the thread waits on it until the process ends.
struct StatoSentinella {
  std::mutex m;
  std::condition_variable cv;
  uint64_t generazione = 0; // changes at each test's start and end
  bool inCorso = false;
  std::string nome;
  Orologio::time_point inizio;
  uint64_t avanzamentoInizio = 0;
  bool primaProva = true;
  std::atomic<bool> scattata{false};
  int limiteMs = LimiteProvaS * 1000;
};

StatoSentinella& Stato() {
  static StatoSentinella* s = new StatoSentinella;
  return *s;
}

// When this process started, on the steady clock: ctest's limit counts from there, and the
// first test's start-up (the private folders, the application object) is part of it.
Orologio::time_point AvvioProcesso() {
  const Orologio::time_point ora = Orologio::now();
  std::ifstream f("/proc/self/stat");
  std::string riga;
  std::getline(f, riga);
  const size_t chiusa = riga.rfind(')');
  timespec avvio{};
  if (chiusa == std::string::npos || ::clock_gettime(CLOCK_BOOTTIME, &avvio) != 0) return ora;
  // The fields after the command's name start at the third; the start time is the 22nd.
  std::istringstream campi(riga.substr(chiusa + 1));
  std::string campo;
  for (int i = 3; i <= 22 && campi >> campo; ++i) {
  }
  const long tick = ::sysconf(_SC_CLK_TCK);
  if (campo.empty() || tick <= 0) return ora;
  const double trascorsi = double(avvio.tv_sec) + double(avvio.tv_nsec) / 1e9 - std::stod(campo) / double(tick);
  return trascorsi > 0 ? ora - std::chrono::duration_cast<Orologio::duration>(std::chrono::duration<double>(trascorsi))
                       : ora;
}

std::string Limite(int ms) {
  char s[32];
  std::snprintf(s, sizeof s, "%g s", ms / 1000.0);
  return s;
}

std::string Secondi(Orologio::duration d) {
  char s[32];
  std::snprintf(s, sizeof s, "%.1f s", std::chrono::duration<double>(d).count());
  return s;
}

std::string InCorso(const StatoSentinella& s) {
  return Prest::CronacaCorsa::Avanzamento() != s.avanzamentoInizio
             ? "a simulation run, its last step at " + Prest::CronacaCorsa::Descrizione()
             : std::string("no simulation run stepped in it");
}

// Writes straight to the output, past a stream another thread may hold.
void Scrivi(const std::string& testo) {
  if (::ftrylockfile(stdout) == 0) {
    std::fflush(stdout);
    ::funlockfile(stdout);
  }
  for (size_t fatto = 0; fatto < testo.size();) {
    const ssize_t n = ::write(STDOUT_FILENO, testo.data() + fatto, testo.size() - fatto);
    if (n <= 0) break;
    fatto += static_cast<size_t>(n);
  }
}

void Veglia() {
  StatoSentinella& s = Stato();
  std::unique_lock<std::mutex> l(s.m);
  for (;;) {
    if (!s.inCorso) {
      s.cv.wait(l);
      continue;
    }
    const uint64_t g = s.generazione;
    const auto cambiata = [&s, g] { return s.generazione != g; };
    const auto limite = std::chrono::milliseconds(s.limiteMs);
    if (!s.scattata) {
      if (s.cv.wait_until(l, s.inizio + limite * 9 / 10, cambiata)) continue;
      // The test cannot end meanwhile (its end waits on the lock): the failure is its own.
      s.scattata = true;
      Prest::Interrompi = -1;
      ADD_FAILURE() << s.nome << " has run " << Secondi(Orologio::now() - s.inizio) << " of its time limit of "
                    << Limite(s.limiteMs) << "; going on: " << InCorso(s)
                    << " (asked to stop, every window closed)";
      continue;
    }
    const uint64_t avanzamento = Prest::CronacaCorsa::Avanzamento();
    const auto fermata = Orologio::now();
    if (s.cv.wait_until(l, s.inizio + limite * 19 / 20, cambiata)) continue;
    const bool avanza = Prest::CronacaCorsa::Avanzamento() != avanzamento;
    Scrivi("\n" __FILE__ ":" + std::to_string(__LINE__) + ": Failure\n" + s.nome + " has not ended " +
           Secondi(Orologio::now() - s.inizio) + " into its time limit of " + Limite(s.limiteMs) + ", " + Secondi(Orologio::now() - fermata) + " after it was asked to stop; going on: " + InCorso(s) +
           (avanza ? ", which went on stepping after the stop" : "") +
           ": the test process ends here\n[  FAILED  ] " + s.nome + " (" +
           std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(Orologio::now() - s.inizio).count()) +
           " ms)\n");
    CartelleProcesso::RimuoviSubito();
    ::_exit(1);
  }
}

} // namespace

void SentinellaAvvia() {
  StatoSentinella& s = Stato();
  {
    std::lock_guard<std::mutex> l(s.m);
    s.inizio = AvvioProcesso();
    s.limiteMs = LimiteProvaMs();
  }
  std::thread(Veglia).detach();
}

void SentinellaInizio(const ::testing::TestInfo& prova) {
  StatoSentinella& s = Stato();
  std::lock_guard<std::mutex> l(s.m);
  ++s.generazione;
  s.inCorso = true;
  s.scattata = false;
  s.nome = std::string(prova.test_suite_name()) + '.' + prova.name();
  // The first test's time counts from the process's start.
  if (!s.primaProva) s.inizio = Orologio::now();
  s.primaProva = false;
  s.avanzamentoInizio = Prest::CronacaCorsa::Avanzamento();
  s.cv.notify_all();
}

void SentinellaFine() {
  StatoSentinella& s = Stato();
  std::lock_guard<std::mutex> l(s.m);
  ++s.generazione;
  s.inCorso = false;
  s.cv.notify_all();
}

bool SentinellaScattata() { return Stato().scattata; }

} // namespace TestSupport
