#pragma once
// Coupling of the pipes' port ends to the cylinder and crankcase, and the scavenging
// model. Each opening state works on the state of a run, with its engine.

namespace Prest {

struct Motore;
struct Stato;

void ScaricoChiuso(Stato& st);
void ScaricoAperto(const Motore& mot, Stato& st);
void TravasoChiuso(Stato& st);
void TravasoAperto(const Motore& mot, Stato& st);
void AspirazioneChiusa(Stato& st);
void AspirazioneAperta(const Motore& mot, Stato& st);
void FlussoLamelleCarter(const Motore& mot, Stato& st);
void FlussoLamelleCilindro(const Motore& mot, Stato& st);
// First step past TDC: the scavenging counters start again.
void RegistraPMS(Stato& st);
// Scavenging update after a delivery into the cylinder: p the delivering node's
// pressure ratio, u its velocity, A its area, portata its mass flow, r the cylinder ratio.
void AggiornaLavaggio(const Motore& mot, Stato& st, float p, float u, float A, float portata, float r);
// Rotary valve opening o degrees before TDC for a duration D at crank angle phi (degrees
// after TDC): 1 open, 0 closed, -1 exactly at an edge (the previous intake state stands).
int StatoValvolaRotante(float phi, float o, float D);
// Flows through every junction of a pipe end with a volume, from the pipe end nodes as the
// boundaries and the shock correction left them; the scavenging updates follow them.
void FlussiLuci(const Motore& mot, Stato& st);
// Chooses and runs the state of the exhaust port, the transfer ports and the intake.
void AccoppiaLuci(const Motore& mot, Stato& st);
// Whole crank degree after TDC of the current step (a half to the even degree).
int GradoCorrente(Stato& st);

} // namespace Prest
