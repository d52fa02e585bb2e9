// Benchmark of the cycle simulation: the three reference engines kept in bench/motori
// are simulated headless over their whole speed range.
//
//   zarvel_bench [folder]          simulate the engines of folder (default: bench/motori)
//   zarvel_bench --scrivi folder   write the three reference project files into folder
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>

#include "MotoriRiferimento.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/SurfaceImage.h"
#include "project/Calcoli.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "simulation/PrestSimulazione.h"
#include "timing/DiagrammaDistribuzione.h"
#include "simulation/PrestStato.h"

#include "core/LOADTXT2.h"

// Allocation counter: the time step must allocate nothing.
namespace {
std::atomic<long> Allocazioni{0};
bool ContaAllocazioni = false;
} // namespace

void* operator new(std::size_t n) {
  if (ContaAllocazioni) ++Allocazioni;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

long PiccoMemoriaKB() {
  std::ifstream f("/proc/self/status");
  std::string riga;
  while (std::getline(f, riga))
    if (riga.rfind("VmHWM:", 0) == 0) return std::strtol(riga.c_str() + 6, nullptr, 10);
  return -1;
}

int Scrivi(const std::string& cartella) {
  for (int k = 0; k < 3; ++k) {
    Generale::ProvaCorrente = 1;
    Banco::CreaMotore(k, Generale::Prove[1]);
    LUCI::RicaricaProve();
    Platform::BinaryWriter w;
    LoadSaveFile::ScriviFileProva(w, 1);
    const QString percorso = QString::fromStdString(cartella + "/" + Banco::Motori[k].file);
    QString errore;
    if (!w.SaveTo(percorso, &errore)) {
      std::fprintf(stderr, "%s\n", errore.toStdString().c_str());
      return 1;
    }
    std::printf("wrote %s\n", percorso.toStdString().c_str());
  }
  return 0;
}

bool Carica(const std::string& cartella, int k) {
  QByteArray dati;
  const QString percorso = QString::fromStdString(cartella + "/" + Banco::Motori[k].file);
  if (!Platform::BinaryReader::LoadFile(percorso, dati)) return false;
  Platform::BinaryReader r(dati);
  Generale::ProvaCorrente = 1;
  if (!LoadSaveFile::LeggiDatiProva(r, Generale::Prove[1])) return false;
  LUCI::RicaricaProve();
  return true;
}

} // namespace

int main(int argc, char** argv) {
  // Text on the timing diagram needs the font database of a GUI application.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication applicazione(argc, argv);
  Platform::SetMessagePresenter([](const Platform::MessageRequest& m) {
    std::fprintf(stderr, "message: %s\n", m.prompt.c_str());
    return Platform::DefaultAnswer(m.style);
  });
  std::string programma = argv[0];
  LoadSaveFile::CartellaProgramma = programma.substr(0, programma.find_last_of('/') + 1);
  if (argc == 3 && std::strcmp(argv[1], "--scrivi") == 0) return Scrivi(argv[2]);
  const std::string cartella = argc >= 2 ? argv[1] : ZARVEL_BENCH_ENGINES;

  using Orologio = std::chrono::steady_clock;
  int esito = 0;
  for (int k = 0; k < 3; ++k) {
    if (!Carica(cartella, k)) {
      std::fprintf(stderr, "cannot read %s/%s\n", cartella.c_str(), Banco::Motori[k].file);
      return 1;
    }
    std::printf("\n%s: %s\n", Banco::Motori[k].file, Banco::Motori[k].descrizione);
    std::printf("%8s %7s %8s %9s %9s\n", "rpm", "cycles", "steps", "ms", "kW");
    Prest::StatoSimulazione = 2;
    Prest::SimulazioneNascosta = 0;
    Prest::Interrompi = 0;
    Prest::CorrezionePotenza = 0;
    // Per speed point: its revolutions, steps and wall time, seen from the yields.
    int32_t punto = -1;
    int16_t cicli = 0;
    float regime = 0;
    int64_t passiInizio = 0;
    auto inizioPunto = Orologio::now();
    auto chiudiPunto = [&] {
      if (punto < 0) return;
      const double ms = std::chrono::duration<double, std::milli>(Orologio::now() - inizioPunto).count();
      std::printf("%8.0f %7d %8lld %9.2f %9.2f\n", regime, cicli,
                  static_cast<long long>(Prest::PassiEseguiti - passiInizio), ms,
                  Prest::PotenzaRegime[1][static_cast<size_t>(punto)]);
    };
    Platform::SetYieldHandler([&] {
      if (Prest::IndiceRegime != punto || Prest::ContatoreCicli < cicli) {
        chiudiPunto();
        punto = Prest::IndiceRegime;
        passiInizio = Prest::PassiEseguiti;
        inizioPunto = Orologio::now();
        ContaAllocazioni = true; // set-up done: from here on only time steps run
      }
      cicli = Prest::ContatoreCicli;
      regime = Prest::RegimeCorrente;
    });
    Allocazioni = 0;
    const auto inizio = Orologio::now();
    Prest::EseguiSimulazione(nullptr);
    ContaAllocazioni = false;
    const double secondi = std::chrono::duration<double>(Orologio::now() - inizio).count();
    chiudiPunto();
    Platform::SetYieldHandler(nullptr);
    const bool valido = Generale::Prove[1].Simulazione.RisultatiValidi == -1;
    std::printf("sweep: %d points, %.3f s, %.0f steps/s, %ld allocations in the time steps, peak memory %ld kB, %s\n",
                punto, secondi, Prest::PassiEseguiti / secondi, Allocazioni.load(), PiccoMemoriaKB(),
                valido ? "results valid" : "RESULTS NOT VALID");
    if (!valido) esito = 1;
    // Every resize of the timing page redraws the whole diagram: clear, disc, rings, labels.
    Platform::ImageSurface diagramma(1600, 1000);
    diagramma.BackColor = 0x808080;
    const float raggio = 1000 * 5 / 375.0f;
    constexpr int Volte = 20;
    const auto inizioDiagramma = Orologio::now();
    for (int i = 0; i < Volte; ++i)
      Disegno::DisegnaDiagrammaDistribuzione(diagramma, 0, 0, raggio, raggio / 10, 30, 30, -1, -1, -1);
    std::printf("timing diagram 1600 x 1000: %.2f ms per drawing\n",
                std::chrono::duration<double, std::milli>(Orologio::now() - inizioDiagramma).count() / Volte);
  }
  return esito;
}
