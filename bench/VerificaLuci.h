#pragma once
// Checks of a running engine against independent laws: the mass through each port in every
// time step against the pipe-end solution solved exactly for the states on both sides (and
// the quasi-steady compressible orifice law), each volume's energy balance over a cycle, and
// the delivery, trapping and charging figures. For the benchmark's --luci and the tests.
#include <array>
#include <cstdio>

namespace Prest {
struct Motore;
struct Stato;
} // namespace Prest

namespace Banco {

// One junction in one direction over the examined cycle (kg).
struct FlussoVerso {
  double tubo = 0;     // what the pipe end let through (the flows the volumes receive)
  double esatto = 0;   // the exact pipe-end solution from the same incident wave and volume
  double orifizio = 0; // the orifice law at the volume's own temperature (flow out of it) or
                       // from the pipe end's stagnation state (flow into it)
  double entro2 = 0;   // pipe mass in steps within 2 % of the exact solution
  double peggiore = 0; // worst step's pipe/exact - 1 among steps carrying > 5 % of the peak
  long passi = 0;
};

struct VerificaGiunzione {
  const char* nome = "";
  std::array<FlussoVerso, 2> verso{}; // 0: out of the volume into the pipe, 1: into the volume
};

// A volume's energy over the examined cycle, J: what entered and left with the gas, the
// work its step used (p1 dV), the heat of the closed phase, and what is left unexplained.
struct BilancioEnergia {
  double entrata = 0, uscita = 0, lavoro = 0, calore = 0, variazione = 0;
  double Residuo() const { return variazione - (entrata - uscita - lavoro + calore); }
};

struct EsitoVerifica {
  // Exhaust port, transfer port, transfer duct's crankcase end, intake.
  std::array<VerificaGiunzione, 4> giunzioni{};
  BilancioEnergia carter, cilindroAperto;
  double caloreRilasciato = 0;  // the cycle's fuel heat, J
  double caloreFaseChiusa = 0;  // energy change plus work of the closed cylinder, J
  double lavoroIndicato = 0;    // the cylinder's trapezoid work over the cycle, J
  double massaRiferimento = 0;  // ambient density x displacement, kg
  // Gas over the cycle, kg: into the intake's volumes (the crankcase, and the cylinder
  // through a reed feeding it), through the transfer port, and from the reed straight into the
  // cylinder.
  double erogataAspirazione = 0, erogataTravaso = 0, erogataLamelleCilindro = 0;
  double rapportoLavaggio = 0, rendimentoLavaggio = 0; // at exhaust closing
  double intrappolata = 0, fresca = 0;                // kg
  double RapportoErogazione() const { return erogataAspirazione / massaRiferimento; }
  // All the gas that entered the cylinder: the fresh charge is made of both.
  double ErogataCilindro() const { return erogataTravaso + erogataLamelleCilindro; }
  double RendimentoIntrappolamento() const { return ErogataCilindro() > 0 ? fresca / ErogataCilindro() : 0.0; }
  double RendimentoCarica() const { return fresca / massaRiferimento; }
};

// Runs the point the state was set to (ImpostaRegime) for `cicli` cycles, the stop rule
// ignored, and examines the last one.
EsitoVerifica VerificaPunto(const Prest::Motore& mot, Prest::Stato& st, int cicli);

void StampaVerifica(const EsitoVerifica& e, std::FILE* f);

} // namespace Banco
