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

} // namespace Prest
