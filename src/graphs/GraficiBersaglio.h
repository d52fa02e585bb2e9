#pragma once
// A drawing target that keeps everything in memory: the tests' recording fake and the
// benchmark's do-nothing window.
#include <array>
#include <string>

#include "platform/SurfaceRecording.h"
#include "project/BersaglioGrafico.h"

namespace Grafici {

// A target that keeps everything in memory: the tests' recording fake and the
// benchmark's do-nothing window. Its plot is a recording image surface.
class BersaglioMemoria : public BersaglioGrafico {
public:
  // Plot of w x h pixels; strips measured in twips as the preview panel's.
  BersaglioMemoria(int larghezza, int altezza);

  Platform::Surface& Grafico() override { return grafico_; }
  Platform::RecordingSurface& Registrazione() { return grafico_; }
  MisureGrafico Misure() const override { return misure_; }
  MisureGrafico& MisureScrivibili() { return misure_; }
  void ImpostaEtichetta(Asse asse, int i, const EtichettaAsse& e) override;
  void NascondiEtichetta(Asse asse, int i) override;
  void MostraStriscia(Striscia s) override;
  void ImpostaTitolo(Titolo t, const std::string& testo) override;
  std::string TestoTitolo(Titolo t) const override;
  void ImpostaFontTitolo(Titolo t, const std::string& famiglia) override;
  void AbilitaComandiGrafico() override { ++abilitazioni; }

  const EtichettaAsse& Etichetta(Asse asse, int i) const;
  bool StrisciaVisibile(Striscia s) const { return strisce_[static_cast<size_t>(s)]; }
  const std::string& FontTitolo(Titolo t) const { return font_[static_cast<size_t>(t)]; }
  int abilitazioni = 0;

private:
  Platform::RecordingSurface grafico_;
  MisureGrafico misure_;
  std::array<EtichettaAsse, NumeroEtichette> x_{}, y_{};
  std::array<bool, 4> strisce_{};
  std::array<std::string, 2> titoli_{}, font_{};
};

} // namespace Grafici
