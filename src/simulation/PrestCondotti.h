#pragma once
// Pipe gas dynamics by the method of characteristics: meshes, start at rest, the
// stability limit, the interior step and the shock correction. Node 1 of every pipe
// is its port end; entry 0 of every array holds no node.
#include <span>

namespace Prest {

struct StoriaCondotto;
struct RegioneSottopassi;
struct Motore;
struct Stato;

// Node count of a pipe section of length L (mm); Ta the exhaust temperature and Tb the
// section's own gas temperature (K).
void CalcolaNumeroCelle(const Motore& mot, int& n, float L, float Ta, float Tb);
// Node areas of a section whose diameter runs linearly from D1 at node `primo` to D2 at
// node `ultimo` (m), and the area differences dA(i) = A(i+1) - A(i).
void CalcolaAreeCelle(float D1, float D2, int primo, int ultimo, std::span<float> dA, std::span<float> A);
// Gas at rest at the pipe's reference state: lambda = beta = 1 at nodes 1..n.
void AzzeraCondotto(std::span<float> lambda, std::span<float> beta, int n);
// Lowers PassoTempo to the stability limit of one pipe (the time in which its fastest
// wave crosses one cell, at a Courant number of at most 1) and sets PassoAngolo from it.
// The caller starts the step with PassoTempo above every limit.
void LimitaPassoTempo(Stato& st, std::span<const float> lambda, std::span<const float> beta, int n, float velSuono,
                      float passoCella, float gamma);
// Courant number with which a pipe of sound speed velSuono and cell length passoCella
// advances by the time step PassoTempo.
float CourantCondotto(const Stato& st, float velSuono, float passoCella);
// Per-cell constants of nodes primo..ultimo of a mesh with node areas A and cell length
// passoCella (m): the area term ln(A(i+1)/A(i)) / 4 and the friction factor
// 0.004 dx / (Dm (gamma - 1)) of each cell i, at most 1 (a stiffer one would reverse the
// flow within a step). Throws on a cell without area.
void PreparaCelle(int primo, int ultimo, float passoCella, float gamma, std::span<const float> A,
                  std::span<float> sorgente, std::span<float> attrito);
// Advances nodes primo..ultimo of one pipe by one step of RapportoCourant, the pipe's own
// Courant number for the time step, with the per-cell constants of PreparaCelle. A pipe of
// cells of different lengths gives each cell's Courant number over RapportoCourant in
// `courant` (empty: all cells alike).
// Each characteristic's foot is taken in space, at the time the step starts, between the
// cell's two nodes; with the pipe's stored states `storia` (kept up to date here), one that
// crosses less than a whole cell per step (every one, at a stable step) is instead followed
// back over the whole cell to the neighbouring node at an earlier instant, unless its foot
// lies beyond the stored steps or the cell's area changes too strongly for its area term to
// be taken over the whole crossing.
// The cells of each run in `regioni` (split finer than the pipe's step allows) instead
// advance in sub-steps, feet in space, each characteristic's path terms integrated over the
// whole cell (so that a steady flow keeps its mass through a strong cone), from the state the
// step starts from; the variable
// that enters the run at each end goes linearly in time from its value there at the start
// to the one the rest of the pipe gives it at the end of the step. `courant` holds their
// Courant ratio for one sub-step.
void AvanzaCondotto(Stato& st, int primo, int ultimo, float gamma, std::span<float> lambda, std::span<float> beta,
                    std::span<const float> sorgente, std::span<const float> attrito,
                    std::span<const float> courant = {}, StoriaCondotto* storia = nullptr,
                    std::span<const RegioneSottopassi> regioni = {});
// Gas content of nodes 1..n of a pipe in units of its reference density (m3): the sum of
// A^5 F over the nodes, each times the length it stands for. `pesi` holds each node's length
// over passoCella; empty, the cells are all passoCella long (the two end nodes half a cell).
double ContenutoCondotto(std::span<const float> lambda, std::span<const float> beta, std::span<const float> aree, int n,
                         float passoCella, std::span<const float> pesi = {});
// Keeps a pipe's gas content to what its two ends let through. `contenuto` holds the
// content after the previous step (ContenutoCondotto at the start of a speed point); the
// flows through node 1 (into the pipe) and node n (out of it) over the time step PassoTempo
// change it, and the nodes' densities are scaled by one common factor (their velocities
// kept) so that the content is exactly that. Returns the relative change made. With
// `correggi` false only the content is brought up to date: the gain or loss of a few steps
// may be put right at once. The states `storia` holds for later steps get the same factor.
double ConservaMassaCondotto(const Stato& st, std::span<float> lambda, std::span<float> beta,
                             std::span<const float> aree, int n, float passoCella, float velSuono, double& contenuto,
                             bool correggi = true, std::span<const float> pesi = {}, StoriaCondotto* storia = nullptr);
// Joins the two nodes of an area step, left node of area fSinistra (towards the port) and
// right node of area fDestra, that stand at one place: from the characteristic arriving at
// each (lambdaSinistra from the left, betaDestra from the right) the ones leaving it
// (betaSinistra, lambdaDestra), in quasi-steady flow (gamma = 1.4) as the cone the step
// stands for takes its gas: the mass and the stagnation enthalpy alike on both sides, unless
// the narrow side's flow reaches sonic speed. Then it is sonic: from its own arriving state
// where the gas leaves it (the wide side taking that mass with its arriving characteristic),
// at the wide side's stagnation enthalpy where the gas enters it, its arriving characteristic
// replaced too (nothing reaches a sonic throat from downstream).
void RisolviGradino(float& lambdaSinistra, float& betaSinistra, float& lambdaDestra, float& betaDestra, float fSinistra,
                    float fDestra);
// Replaces the state of nodes that have reached sonic speed by the state behind a normal shock.
void CorreggiUrto(std::span<float> lambda, std::span<float> beta, int primo, int ultimo, float gamma);

} // namespace Prest
