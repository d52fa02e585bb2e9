#pragma once
// Group loaders: each copies one data group of test t from Generale::Prove into the
// working variables (CalcoliVariabili.h, ports/LuciTabelle.h) and derives what follows
// from it; and the crank kinematics and reed frequency of a test.
#include <cstdint>

#include "project/CalcoliVariabili.h"

namespace Calcoli {

// Gives test t an empty name the default: the word for "test" and its number.
void ImpostaNomeProva(int16_t t);

void CaricaDatiManovellismo(int16_t t);
// The crank group of the preview's scratch record.
void CaricaManovellismoAnteprima();
void CaricaDatiLamelle(int16_t t);
void CaricaDatiAlimentazione(int16_t t);
void CaricaDatiCombustione(int16_t t);
void CaricaDatiScarico(int16_t t);
void CaricaDatiSimulazione(int16_t t);
// Port timing angles and heights; the angles of an absent port are set to 0.
void CaricaFasatureLuci(int16_t t);
// Configuration words, crank values, timing and the older-format port values.
void CaricaDatiLuci(int16_t t);
void CaricaDatiValvolaRotante(int16_t t);

// Kinematics of test t from the crank working variables (load the crank group first),
// with Generale::DatiPresenti cleared while they are computed.
void AggiornaCinematica(int16_t t);
void CalcolaCinematica(int16_t t);
// First natural frequency of test t's reed petals, when its intake is a reed valve.
void CalcolaFrequenzaLamelle(int16_t t);
} // namespace Calcoli
