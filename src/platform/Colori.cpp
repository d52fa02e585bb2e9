/*
 * Picks colours that stay readable on a background, each colour packed with red in the low byte,
 * then green, then blue, and compared by the WCAG contrast ratio of relative luminances. A
 * contrast of 3 or more keeps the given colour; otherwise black or white text, a dark grey or
 * white background, a tint of the text, or a faint grey is chosen.
 */
#include "platform/Colori.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
double Luminanza(int32_t c) {
  auto canale = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * canale(c & 0xFF) + 0.7152 * canale((c >> 8) & 0xFF) + 0.0722 * canale((c >> 16) & 0xFF);
}
double Contrasto(int32_t a, int32_t b) {
  const double la = Luminanza(a), lb = Luminanza(b);
  // The ratio runs from 1 for equal luminances to 21 for black on white, whichever argument is
  // lighter.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

bool ContrastoLeggibile(int32_t testo, int32_t sfondo) { return Contrasto(testo, sfondo) >= 3; }

int32_t TestoLeggibile(int32_t testo, int32_t sfondo) {
  if (ContrastoLeggibile(testo, sfondo)) return testo;
  return Contrasto(0x000000, sfondo) >= Contrasto(0xFFFFFF, sfondo) ? 0x000000 : 0xFFFFFF;
}

int32_t SfondoLeggibile(int32_t testo, int32_t sfondo) {
  if (ContrastoLeggibile(testo, sfondo)) return sfondo;
  return Contrasto(testo, 0x404040) >= Contrasto(testo, 0xFFFFFF) ? 0x404040 : 0xFFFFFF;
}

int32_t TintaLeggibile(int32_t testo, int32_t sfondo) {
  if (ContrastoLeggibile(testo, sfondo)) return testo;
  const bool scurisci = Contrasto(0x000000, sfondo) >= Contrasto(0xFFFFFF, sfondo);
  const double meta = scurisci ? 0.0 : 255.0;
  const int rgb[3] = {testo & 0xFF, (testo >> 8) & 0xFF, (testo >> 16) & 0xFF};
  // Toward black or white in small steps, the last step black or white itself.
  for (int passo = 1; passo <= 20; ++passo) {
    // The factor runs from 0.05 to 1: a channel of 200 darkened becomes 190 at the first step and
    // 0 at the twentieth.
    const double f = passo / 20.0;
    int32_t c = 0;
    for (int k = 0; k < 3; ++k) c |= static_cast<int32_t>(std::lround(rgb[k] + (meta - rgb[k]) * f)) << (8 * k);
    if (ContrastoLeggibile(c, sfondo)) return c;
  }
  return scurisci ? 0x000000 : 0xFFFFFF;
}

int32_t TestoSpento(int32_t grigio, int32_t sfondo) {
  constexpr double Sbiadito = 2, Obiettivo = 1.5;
  // A grey whose contrast is already below 2 is dim enough and is returned as it is.
  if (Contrasto(grigio, sfondo) < Sbiadito) return grigio;
  const bool chiaro = Luminanza(grigio) >= Luminanza(sfondo);
  int32_t migliore = grigio;
  double scarto = 1e9;
  // The other side only where this one has no grey that faint but still seen.
  for (int v = 0; v <= 255; ++v) {
    const int32_t g = v | v << 8 | v << 16;
    const bool latoOpposto = (Luminanza(g) >= Luminanza(sfondo)) != chiaro;
    // A grey on the other side of the background's luminance costs an extra 0.25, so it wins only
    // when it lands clearly nearer the 1.5 target.
    const double d = std::fabs(Contrasto(g, sfondo) - Obiettivo) + (latoOpposto ? 0.25 : 0.0);
    if (d < scarto) {
      scarto = d;
      migliore = g;
    }
  }
  return migliore;
}

} // namespace Platform
