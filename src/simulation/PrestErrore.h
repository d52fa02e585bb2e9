#pragma once
// The run-time error of a simulation run: any fault inside a run (a damaged boundary
// table, a mesh beyond its arrays, a table index out of range, a state that is no
// longer a number) ends the run through the driver's error path.
#include <stdexcept>
#include <string>

namespace Prest {

class ErroreSimulazione : public std::runtime_error {
public:
  explicit ErroreSimulazione(const std::string& cosa) : std::runtime_error(cosa) {}
};

// A missing or damaged boundary table: its text names the file and what is wrong with
// it, which the user needs to mend it, so the driver shows it.
class ErroreTabellaEstremi : public ErroreSimulazione {
public:
  using ErroreSimulazione::ErroreSimulazione;
};

} // namespace Prest
