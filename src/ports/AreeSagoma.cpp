#include "ports/AreeSagoma.h"

#include "ports/AreeSagomaMisura.h"

namespace LUCI {

namespace {
int senzaFinestra = 0;
} // namespace

SagomaSenzaFinestra::SagomaSenzaFinestra() { ++senzaFinestra; }
SagomaSenzaFinestra::~SagomaSenzaFinestra() { --senzaFinestra; }

// With the measuring window installed the measurement runs there, shown to the user;
// without it (headless) it runs on an off-screen picture of the same size.
void MisuraAreaSagoma() {
  if (FinestraSagoma && senzaFinestra == 0) {
    FinestraSagoma();
    return;
  }
  Platform::ImageSurface pic(LarghezzaSagomaPixel, AltezzaSagomaPixel);
  MisuraGruppoSagoma(GruppoInCalcolo, ProvaCalcolo, pic, nullptr);
}

} // namespace LUCI
