#pragma once
// The logo of the printed graph page: choosing it and keeping it in the options file.
#include <string>

namespace Generale {

// Sets the logo of the print page to path. A path longer than its 50-character field, or
// one its Latin-1 field cannot hold whole, is refused with a message (it would name
// another file once cut or rendered); false then.
bool ImpostaLogo(const std::string& percorso);
// Clears the logo of the print page.
void TogliLogo();
// Rewrites only the options record of the options file with the current logo fields,
// keeping everything else of the file as stored. False when the file is missing,
// damaged or cannot be written (the exit writes the whole record anyway).
bool AggiornaLogoNelFileOpzioni();

} // namespace Generale
