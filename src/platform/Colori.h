#pragma once
// Readable text on coloured grounds, on screen and on paper. Colours are the forms
// runtime's &HBBGGRR.
#include <cstdint>

namespace Platform {

// A text reads on a background when their contrast ratio is at least 3.
bool ContrastoLeggibile(int32_t testo, int32_t sfondo);
// The text colour when it reads on the background, else black or white, whichever reads.
int32_t TestoLeggibile(int32_t testo, int32_t sfondo);
// The background when the text reads on it, else dark grey or white, whichever reads better.
int32_t SfondoLeggibile(int32_t testo, int32_t sfondo);
// The text colour when it reads on the background, else the same hue darkened (on a light
// ground) or lightened (on a dark one) until it reads: a test's name keeps its colour.
int32_t TintaLeggibile(int32_t testo, int32_t sfondo);
// A greyed caption's colour: the grey when it reads only faintly on the background
// (contrast ratio below 2), else a grey that does (ratio about 1.5), lighter than the
// background as the grey is, or darker, where one can: a disabled caption looks disabled
// on a ground of any colour.
int32_t TestoSpento(int32_t grigio, int32_t sfondo);

} // namespace Platform
