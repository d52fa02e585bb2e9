#pragma once
// The graph printout and the page-layout window joined to the graph window: the shell
// is the one place that sees both folders.
#include <QImage>
#include <string>

#include "report/GraficoStampato.h"

class CURVE;
class FRMMENU;

namespace Shell {

// The graph window as the printout and the page-layout window see it.
class FinestraCurveStampa : public Grafici::FinestraStampaGrafico {
public:
  explicit FinestraCurveStampa(CURVE& c) : c_(c) {}
  ~FinestraCurveStampa() override;
  FinestraCurveStampa(const FinestraCurveStampa&) = delete;
  FinestraCurveStampa& operator=(const FinestraCurveStampa&) = delete;
  void DisegnaSuPagina(Platform::Surface& pagina) override;
  void Ridisegna() override;
  bool NoteVisibili() const override;
  std::string Note() const override;
  void ConservaLogoDitta(const QImage& logo) override;
  QImage Marchio() const override;
  void ApriImpaginazione() override;
  void Attesa(bool on) override;

private:
  CURVE& c_;
  bool attesa_ = false; // the hourglass is on once, however many pages asked for it
};

// Installs the graph window's printer set-up, page layout and print commands and the
// page-layout window's logo services of the main window.
void CollegaStampa(FRMMENU& menu);

} // namespace Shell
