// Time of one repaint of the developed view (clear, frame and scale, every port) of each
// reference engine on a 1920 x 1080 picture: a resize of the window repaints it, so it
// should stay well under a frame (16 ms).
#include <chrono>
#include <cstdio>

#include "MotoriRiferimento.h"
#include "platform/SurfaceImage.h"
#include "portlayout/SviluppoDisegno.h"
#include "project/Calcoli.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

int BancoSviluppo() {
  using Orologio = std::chrono::steady_clock;
  Platform::ImageSurface s(1920, 1080);
  s.SetScaleMode(Platform::vbMillimeters);
  s.BackColor = 0xFFC0C0;
  for (int k = 0; k < 3; ++k) {
    Generale::ProvaCorrente = 1;
    Banco::CreaMotore(k, Generale::Prove[1]);
    LUCI::RicaricaProve();
    Sviluppo::Vista v;
    v.LuciSimmetriche = -1;
    const Sviluppo::Dati d = Sviluppo::DatiCorrenti();
    constexpr int giri = 50;
    const auto inizio = Orologio::now();
    for (int i = 0; i < giri; ++i) {
      s.Cls();
      Sviluppo::DisegnaSviluppo(s, v, d);
      Sviluppo::DisegnaLuci(s, v, d);
    }
    const double ms = std::chrono::duration<double, std::milli>(Orologio::now() - inizio).count() / giri;
    std::printf("developed view %-16s 1920 x 1080: %.3f ms per repaint (zoom %.2f)\n", Banco::Motori[k].file, ms,
                static_cast<double>(v.ScalaX));
  }
  return 0;
}
