#pragma once
// What the simulation driver needs of the simulation window and of the two data forms
// it opens after a calibration run. The window implements it; a headless run passes
// none, and then nothing is drawn, shown or asked.
#include <cstdint>

namespace Prest {

struct Motore;
struct Stato;

// The port timing a window marks on its plot, degrees after TDC.
struct FasaturaMostrata {
  float AperturaScarico = 0, ChiusuraScarico = 0, AperturaAspirazione = 0, ChiusuraAspirazione = 0;
  bool AspirazioneFissa = true; // the intake opens and closes at those angles (not reed petals alone)
};

class FinestraSimulazione {
public:
  virtual ~FinestraSimulazione() = default;
  // The pause button's tag is not "PLAY".
  virtual bool InPausa() const { return false; }
  // Value of the animation-speed scroll bar (0..20000; 20000 means no delay).
  virtual int VelocitaAnimazione() const { return 20000; }
  // The animation's pause after every step, as the scroll bar asks.
  virtual void AttendiPasso() {}
  // Revolution counter and speed of the running point.
  virtual void MostraCiclo(int16_t /*ciclo*/, float /*regime*/) {}
  // Power of the last finished point, kW.
  virtual void MostraPotenza(float /*potenzaKW*/) {}
  // Crank angle in degrees after TDC (shown as a whole number), with the reed model only.
  virtual void MostraAngolo(float /*gradi*/) {}
  // Trace check boxes 0 exhaust, 1 intake, 2 crankcase.
  virtual bool CurvaAttiva(int /*curva*/) const { return true; }
  // A line on the visible plot picture.
  virtual void Linea(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, int32_t /*colore*/) {}
  // Start of a shown run: axis labels, timing markers and the saved empty plot.
  virtual void ScriviScalaPressione() {}
  virtual void PosizionaMarcatori() {}
  virtual void SalvaDiagrammaVuoto() {}
  // Start of a revolution's sweep: sets BaseScarico and BaseAspirazione, clears the
  // plot when asked and returns the trace scale in pixels per unit of pressure ratio.
  virtual float PreparaDiagramma(bool /*cancella*/) { return 0.0f; }
  // Draws the petal in the reed panel (the panel is requested and the reed is modelled).
  virtual void DisegnaLamella() {}
  // Shows the calibration form (bench data) or the speed-range form modally.
  virtual void MostraDatiTaratura() {}
  virtual void MostraDatiSimulazione() {}
  // Unloads the window at the end of a run.
  virtual void Chiudi() {}
  // The sweep ran to its end and its results are stored: a window the user watches may
  // stay open on them until closed; by default it closes.
  virtual void Concludi() { Chiudi(); }

  // The engine and the state of the run drawing on the window: the driver hands them over
  // when the run has built them and takes them back (nulls) when it ends.
  void Collega(const Motore* motore, const Stato* stato);
  const Motore* MotoreCorsa() const { return motore_; }
  const Stato* StatoCorsa() const { return stato_; }
  // The timing of the running point, or of the last point of the last run.
  FasaturaMostrata Fasatura() const;

private:
  const Motore* motore_ = nullptr;
  const Stato* stato_ = nullptr;
  FasaturaMostrata fasatura_;
};

} // namespace Prest
