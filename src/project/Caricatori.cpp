#include "project/Caricatori.h"

namespace LoadSaveFile {

void RicaricaGruppo(GruppoRicarica g, int16_t t) {
  (void)t;
  switch (g) {
  case GruppoRicarica::Manovellismo:
  case GruppoRicarica::Luci:
  case GruppoRicarica::Lamelle:
  case GruppoRicarica::Alimentazione:
  case GruppoRicarica::Combustione:
  case GruppoRicarica::Scarico:
  case GruppoRicarica::Simulazione:
    break;
  }
}

} // namespace LoadSaveFile

namespace Calcoli {

void CaricaProvaAzzerata(int16_t t) { (void)t; }

void DopoAzzeramentoProve() {}

void SegnaAspirazioneNonLamellare(int16_t t) { (void)t; }

} // namespace Calcoli
