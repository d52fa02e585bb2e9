// Writes the curves of the simulation's regression set, bit for bit, into a file:
//   zarvel_registra file N    the three reference engines and the first N robustness engines
// The file is the reference tests/simulation compares every later build against.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CaricaProva.h"
#include "CurveRiferimento.h"
#include "platform/MessageService.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s file N\n", argv[0]);
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication applicazione(argc, argv);
  Platform::SetMessagePresenter([](const Platform::MessageRequest& m) {
    std::fprintf(stderr, "message: %s\n", Terminale(m.prompt).c_str());
    return Platform::DefaultAnswer(m.style);
  });
  const std::string programma = argv[0];
  LoadSaveFile::CartellaProgramma = programma.substr(0, programma.find_last_of('/') + 1);
  std::ofstream out(argv[1]);
  const int n = 3 + std::atoi(argv[2]);
  out << "# Curves of the simulation's regression set: the three reference engines, then the\n"
         "# robustness engines. Per point: speed (rpm), power (kW), power (CV), torque, as float bits.\n";
  for (int j = 0; j < n; ++j) {
    Generale::ProvaCorrente = 1;
    Banco::MotoreRegressione(j, Generale::Prove[1]);
    LUCI::RicaricaProve();
    Banco::ScriviCurva(out, j, Banco::SimulaCurva());
  }
  return out ? 0 : 1;
}
