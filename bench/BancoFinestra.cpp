// Live mode: the piston-port reference sweep in the real simulation window (offscreen,
// animation slider at full speed) against the same sweep headless. Prints both times and
// their ratio (the driver's fixed 0.3 s pause at the end taken off the live run), the
// frames painted, the event loop's longest wait for a turn, and the processor time of one
// paused second.
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "CaricaProva.h"
#include "MotoriRiferimento.h"
#include "platform/MessageService.h"
#include "project/LoadSaveFile.h"
#include "project/Prove.h"
#include "simulation/FrmPrestazioni.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"


namespace {

using Orologio = std::chrono::steady_clock;

double SecondiProcessore() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Prepara() {
  Prest::StatoSimulazione = 2;
  Prest::SimulazioneNascosta = 0;
  Prest::Interrompi = 0;
  Prest::PassoSingolo = 0;
}

} // namespace

int BancoFinestra(int argc, char** argv, const std::string& cartella) {
  QApplication applicazione(argc, argv);
  Platform::SetMessagePresenter([](const Platform::MessageRequest& m) {
    std::fprintf(stderr, "message: %s\n", Terminale(m.prompt).c_str());
    return Platform::DefaultAnswer(m.style);
  });
  const std::string file = cartella + "/" + Banco::Motori[0].file;
  if (!CaricaFile(QString::fromStdString(file), nullptr)) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    return 1;
  }
  std::printf("%s: %s, live in the simulation window\n", Banco::Motori[0].file, Banco::Motori[0].descrizione);

  // Headless: the best of three.
  double senza = 1e30;
  int64_t passi = 0;
  for (int k = 0; k < 3; ++k) {
    Prepara();
    const auto t0 = Orologio::now();
    const auto stato = std::make_unique<Prest::Stato>();
    Prest::EseguiSimulazione(nullptr, *stato);
    senza = std::min(senza, std::chrono::duration<double>(Orologio::now() - t0).count());
    passi = stato->PassiEseguiti;
  }

  // Live, slider at 20000: a 1 ms timer notes the longest gap between two of its turns.
  double attesaMassima = 0;
  int disegni = 0;
  double live = 0, finestra_ = 0, intero = 0;
  // Twice: the first run also pays for the first drawing of the window and its fonts.
  for (int volta = 0; volta < 2; ++volta) {
    attesaMassima = 0;
    FrmPrestazioni finestra;
    QTimer sonda;
    sonda.setInterval(1);
    auto ultimo = Orologio::now();
    bool primo = true;
    // The driver's stepping runs from its first step to the end state, before its pause.
    Orologio::time_point primoPasso{}, statoFinale{};
    QObject::connect(&sonda, &QTimer::timeout, [&] {
      const auto ora = Orologio::now();
      const Prest::Stato* stato = finestra.StatoCorsa();
      if (Prest::StatoSimulazione == 2 && stato && stato->PassiEseguiti < 200 && primoPasso == Orologio::time_point{})
        primoPasso = ora;
      if (Prest::StatoSimulazione == 3 && statoFinale == Orologio::time_point{}) statoFinale = ora;
      // A finished sweep waits on the screen for its Close.
      if (finestra.Conclusa()) finestra.CmdChiudi->click();
      if (!primo)
        attesaMassima = std::max(attesaMassima, std::chrono::duration<double, std::milli>(ora - ultimo).count());
      primo = false;
      ultimo = ora;
    });
    // Measured from the probe's start: the window's first drawing falls in its first gap.
    QTimer::singleShot(0, &sonda, [&] {
      sonda.start();
      ultimo = Orologio::now();
      primo = false;
    });
    Prepara();
    const auto t0 = Orologio::now();
    FrmPrestazioni::Esegui(nullptr, &finestra);
    finestra_ = std::chrono::duration<double>(Orologio::now() - t0).count();
    live = std::chrono::duration<double>(statoFinale - primoPasso).count();
    intero = finestra.SecondiSimulazione;
    sonda.stop();
    disegni = finestra.PicGrafico->Disegni;
  }
  const bool valido = Generale::Prove[1].Simulazione.RisultatiValidi == -1;

  // One paused second: pause early in a run, measure, then close the window.
  double processore = -1;
  {
    FrmPrestazioni finestra;
    finestra.HScVelocita->setValue(19900); // 0.1 ms a step: the pause comes mid-run
    double cpu0 = 0;
    QTimer::singleShot(200, &finestra, [&] {
      finestra.CmdState->click();
      cpu0 = SecondiProcessore();
      QTimer::singleShot(1000, &finestra, [&] {
        processore = SecondiProcessore() - cpu0;
        finestra.CmdChiudi->click();
      });
    });
    Prepara();
    FrmPrestazioni::Esegui(nullptr, &finestra);
  }

  const double netto = intero - 0.3;
  std::printf("headless %.3f s (%lld steps); live %.3f s, %.3f s without the driver's 0.3 s end pause; ratio %.2f "
              "(goal <= 1.5)%s\n",
              senza, static_cast<long long>(passi), intero, netto, netto / senza, valido ? "" : "; RESULTS NOT VALID");
  std::printf("of which the stepping until the end state %.3f s; window opened, run and closed in %.3f s\n", live,
              finestra_);
  std::printf("frames painted %d (%.0f per second); longest wait of the event loop %.1f ms (goal <= 50)\n", disegni,
              disegni / std::max(1e-9, live), attesaMassima);
  std::printf("processor time of one paused second: %.3f s (goal: near 0)\n", processore);
  return valido ? 0 : 1;
}
