#pragma once
// The table of every box the run's check reads (built in ShellUnaRegolaTest.cpp), for the
// tests that drive the boxes through their own pages.
#include <functional>
#include <string>
#include <vector>

#include "project/DatiProva.h"

namespace TabellaCaselle {

// A box of a page, as the table describes it: its range hint as its rule function gives it
// for a record, how the record stores a value typed in it and reads it back, the decimals
// typed (internal units), the rows its range follows from, the page's own check of a
// record's values (the name of the value its first failing rule refuses, empty when it
// takes them) and the page, numbered in the table's order (the shape dialog's boxes 100 on).
struct Riga {
  std::string nome;
  int motore; // the reference engine it is tried on (see Motore)
  std::function<std::string(const DatiProva&)> intervallo;
  std::function<void(DatiProva&, double)> memorizza;
  std::function<double(const DatiProva&)> valore;
  int decimali;
  std::vector<size_t> dipende;
  std::function<std::string(const DatiProva&)> pagina;
  int gruppo;
};

// The rows, in the table's order; the unit tables as they stand when it is called.
std::vector<Riga> Righe();
// The table's engine k as the program opens it from its file (0 porta125, 1 lamelle125, 2
// rotante125; 3 and 4 porta125 with a bench comparison on the power and on the torque; 5
// porta125 with a bridged exhaust, auxiliary exhausts and three transfer pairs; 6 with a
// boost port; 7 with its intake extended as boost port and the reed pack it then asks
// for), left open in slot 1.
DatiProva Motore(int k);

} // namespace TabellaCaselle
