#include "report/StampaGrafico.h"

#include <array>

#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
#include "project/StatoEsecuzione.h"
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
  if (Generale::AnteprimaStampaAperta == 0 && carta && AreaFuoriCarta(p, *carta) >= 0) {
    const int risposta =
        Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 14), Platform::vbQuestion | Platform::vbYesNo);
    DestinazioneDisegno = DisegnoSuFinestra;
    if (risposta == Platform::vbYes) f.ApriImpaginazione();
    return;
  }

  {
    LavoroStampa lavoro;
    Platform::PrinterSurface& s = lavoro.Pagina();
    s.SetScaleMode(Platform::vbCentimeters);
    const int16_t n = static_cast<int16_t>(std::clamp<int>(Generale::ProvaCorrente, 1, Generale::MassimoProve));
    if (n == 1) {
      StampaPaginaGrafico(f, s, 1, true);
    } else {
      StampaPaginaGrafico(f, s, 1, false);
      StampaLegendaProve(s, n);
      s.NewPage();
      auto& nascoste = Opzioni.Flag.ProveNascoste;
      const auto prima = nascoste;
      for (int16_t l = 1; l <= n; ++l) {
        for (int16_t t = 1; t <= n; ++t) nascoste[static_cast<size_t>(t)] = -1;
        nascoste[static_cast<size_t>(l)] = 0;
        StampaPaginaGrafico(f, s, l, true);
        s.NewPage();
      }
      for (int16_t t = 1; t <= n; ++t) nascoste[static_cast<size_t>(t)] = prima[static_cast<size_t>(t)] != 0 ? -1 : 0;
    }
    lavoro.Fine();
  }
  f.Attesa(false);
  ridisegna();
}

} // namespace Grafici
