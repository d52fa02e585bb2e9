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
  const char* what() const noexcept override { return letterale_ ? letterale_ : std::runtime_error::what(); }

protected:
  // A text that lives as long as the program (a literal), kept without copying: throwing
  // it allocates nothing, as a time step must not.
  struct Letterale {
    const char* testo;
  };
  explicit ErroreSimulazione(Letterale l) : std::runtime_error(std::string()), letterale_(l.testo) {}

private:
  const char* letterale_ = nullptr;
};

// A state the time step no longer follows (a pressure, a pipe's gas or a pipe end gone
// negative or no number): a smaller step may hold it, so the driver computes the speed
// point again at one (EseguiSimulazione). Its text is a literal, which the run keeps as the
// cause without allocating. Every other fault (a mesh beyond its arrays, a crank step
// outside the port tables, cycle slots exhausted, a compression ratio of 1) is the same at
// any step.
class ErroreNumerico : public ErroreSimulazione {
public:
  explicit ErroreNumerico(const char* causa) : ErroreSimulazione(Letterale{causa}) {}
};

// A missing or damaged boundary table: its text names the file and what is wrong with
// it, which the user needs to mend it, so the driver shows it.
class ErroreTabellaEstremi : public ErroreSimulazione {
public:
  using ErroreSimulazione::ErroreSimulazione;
};

} // namespace Prest
