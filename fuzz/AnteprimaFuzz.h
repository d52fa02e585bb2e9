#pragma once
// The Open dialog's preview as a fuzz entry: every file the user clicks in the dialog is
// read and, when it is a project file with its crank entered, drawn as the piston travel
// with a legend of its crank's numbers. Shared by the fuzz target and the corpus replay
// test; it needs a QApplication (the preview is a panel of widgets).
#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

// Empty when the preview kept its promises, else what it broke: a loaded test changed,
// the graph window's choices not given back, a refused file that left something on the
// panel, a legend number that is no number.
std::string Anteprima(const uint8_t* dati, size_t n);

} // namespace Fuzz
