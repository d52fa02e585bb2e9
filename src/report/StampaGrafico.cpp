#include "report/StampaGrafico.h"

#include <array>
#include <vector>

#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/SurfacePrinter.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
#include "project/StatoEsecuzione.h"
#include "report/CartaMinima.h"
#include "report/Stampante.h"

namespace Grafici {

namespace {
// The renderer's destinations that the printout switches between.
constexpr int16_t DisegnoSuFinestra = 0, DisegnoSuStampante = 2;
} // namespace

void StampaGrafico(FinestraStampaGrafico& f) {
  DestinazioneDisegno = DisegnoSuStampante;
  auto ridisegna = [&f] {
    DestinazioneDisegno = DisegnoSuFinestra;
    f.Ridisegna();
  };
  if (!ControllaStampante(LOADTXT2::Testo(LOADTXT2::MsgBox, 11))) return ridisegna();
  if (Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 12), Platform::vbQuestion | Platform::vbYesNo) !=
      Platform::vbYes)
    return ridisegna();

  PaginaStampa& p = Opzioni.Stampa;
  // A first run (every area 0) or typed limits can leave the graph area without extent;
  // the page would print a graph of no size, so the default layout for the paper comes first.
  if (AreaGraficoDegenere(p)) ImpostaPaginaPredefinita();
  const auto carta = AreaStampabileStampante();
  if (carta) {
    const int prove = std::clamp<int>(Generale::ProvaCorrente, 1, Generale::MassimoProve);
    // Measured in the printer's own fonts; a surface that draws nothing begins no document.
    Platform::PrinterSurface misura(Stampante());
    misura.SetScaleMode(Platform::vbCentimeters);
    // A paper on which not even the default layout reads is refused before any sheet,
    // naming the least it needs.
    if (!DifettiPagina(PaginaPredefinitaPer(p, *carta), *carta, misura, prove).empty()) {
      const QSizeF minima = CartaMinimaPagina(misura, prove);
      Platform::MsgBox(MessaggioCartaPiccola(NomeCartaStampante(), *carta, minima), Platform::vbExclamation);
      return ridisegna();
    }
    // A layout that puts an area, the graph or a text of an area off the paper, too small
    // for what it prints, or under the maker's logo, is offered for correction instead.
    const std::vector<DifettoPagina> difetti = DifettiPagina(p, *carta, misura, prove);
    if (Generale::AnteprimaStampaAperta == 0 && !difetti.empty()) {
      const int risposta =
          Platform::MsgBox(DomandaPaginaIlleggibile(p, difetti, *carta), Platform::vbQuestion | Platform::vbYesNo);
      DestinazioneDisegno = DisegnoSuFinestra;
      if (risposta == Platform::vbYes) f.ApriImpaginazione();
      return;
    }
  }

  {
    LavoroStampa lavoro;
    Platform::PrinterSurface& s = lavoro.Pagina();
    s.SetScaleMode(Platform::vbCentimeters);
    // Only the tests on show are printed: the comparison page and its legend name them,
    // then each gets a page of its own; a hidden test prints nowhere.
    const int16_t n = static_cast<int16_t>(std::clamp<int>(Generale::ProvaCorrente, 1, Generale::MassimoProve));
    auto& nascoste = Opzioni.Flag.ProveNascoste;
    std::vector<int16_t> visibili;
    for (int16_t t = 1; t <= n; ++t)
      if (nascoste[static_cast<size_t>(t)] == 0) visibili.push_back(t);
    if (visibili.empty()) visibili.push_back(1);
    if (visibili.size() == 1) {
      StampaPaginaGrafico(f, s, visibili.front(), true);
    } else {
      StampaPaginaGrafico(f, s, visibili.front(), false);
      StampaLegendaProve(s, visibili);
      s.NewPage();
      // Each test's page traces that test alone: the others are hidden while it prints.
      const auto prima = nascoste;
      for (int16_t l : visibili) {
        for (int16_t t = 1; t <= n; ++t) nascoste[static_cast<size_t>(t)] = -1;
        nascoste[static_cast<size_t>(l)] = 0;
        StampaPaginaGrafico(f, s, l, true);
        s.NewPage();
      }
      nascoste = prima;
    }
    lavoro.Fine();
  }
  f.Attesa(false);
  ridisegna();
}

} // namespace Grafici
