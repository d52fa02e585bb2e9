#pragma once
// What the benchmark's convergence and cone checks (BancoVerifica.cpp) take from its sweeps
// (main.cpp).
#include <vector>

#include "CaricaProva.h"

struct EsitoBanco {
  double picco = 0, regimePicco = 0, secondi = 0;
  bool valido = false;
  int punti = 0, instabili = 0;
};
// A sweep of test 1 as loaded, quietly; the power of each point (kW, first speed first) in
// `punti` when given.
EsitoBanco SweepBanco(std::vector<float>* punti = nullptr);
// Test 1 swept `volte` times alternately with the bare characteristics kernel over the same
// node counts and steps: each sweep's seconds in `tempi`, and the best sweep's time per
// node-step over the best kernel's.
double RapportoNucleo(int volte, std::vector<double>& tempi);

int BancoConi(int argc, char** argv);
int BancoConvergenza(int argc, char** argv);
int BancoOnda(int argc, char** argv);
int BancoEstremi();
int BancoPpm(int argc, char** argv);
int BancoPartenze(int argc, char** argv);
int BancoSerie(int argc, char** argv);
int BancoTardi(int argc, char** argv);
