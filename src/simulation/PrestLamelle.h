#pragma once
// Reed-petal dynamics: every petal is a clamped-free beam described by its first three
// bending modes, loaded by the pressure difference across the reed block, lying on its
// seat or wrapping onto a curved stop plate.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Prest {

struct Motore;
struct Stato;

// The engine's reed set from the reed block its test entered (`mot.Lamelle`, once per
// run of the reed model); the run sizes the petal state and the work arrays 0..PuntiLamella.
void PreparaLamelle(Motore& mot);
// Number of the tip point N.
int PuntiLamella(const Motore& mot);
// The petal state and the work arrays of a run, 0..PuntiLamella (once per run).
void DimensionaLamella(const Motore& mot, Stato& st);
// Closed petal at the start of a speed point.
void AzzeraLamella(const Motore& mot, Stato& st);

// Advances the petal over PassoTempo and returns the reed flow area (m2).
void AvanzaLamelle(const Motore& mot, Stato& st, float monte, float valle, std::array<float, 4>& q,
                   std::array<float, 4>& v, int16_t& indiceStop, int16_t& indiceSede, float& area,
                   std::vector<float>& y, std::vector<float>& x, float lunghezza);
void CalcolaDinamicaLamella(const Motore& mot, Stato& st, std::array<float, 4>& q, std::array<float, 4>& v, float& t,
                            float& h, float dP, double I, float lunghezzaLibera, int16_t& indiceStop,
                            int16_t& indiceSede, std::span<const float> xs, std::span<const float> hs,
                            std::span<float> y);
double CalcolaAccelerazioneModale(float x, float v, float F, float M, float omega, float zeta);
double CosenoIperbolico(float x);
double SenoIperbolico(float x);
void AppoggiaLamellaFermo(const Motore& mot, Stato& st, std::array<float, 4>& q, std::array<float, 4>& v,
                          std::span<const float> y, std::span<const float> x, std::span<float> xs, std::span<float> hs,
                          int16_t k, float& alpha);
void VincolaLamellaFermo(const Motore& mot, Stato& st, std::array<float, 4>& q, std::array<float, 4>& v,
                         std::span<float> y, std::span<float> x, int16_t& kPrecedente, int16_t k, float alpha);
void MantieniLunghezzaLamella(const Motore& mot, std::span<float> x, std::span<float> y, float ds,
                              std::array<float, 4>& q);
void RiallineaLamella(const Motore& mot, std::span<float> xs, std::span<const float> y, float ds, int16_t k);

} // namespace Prest
