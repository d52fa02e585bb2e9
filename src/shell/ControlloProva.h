#pragma once
// The data pages' own checks applied to a test's record, every page whose group the test
// holds: the crank, reed, intake, combustion and exhaust pages, the timing page and the
// two simulation pages. Each box takes the stored value itself, a 0 too (a page would
// show its default for a 0, but a run takes the 0). A page reports the first value its
// check refuses, as it does when it is confirmed, named by the page's title bar, with the
// value as stored (and, for the intake's venturi and crankcase refused through the bore or
// stroke the crank page refuses, that value as its cause).
#include <vector>

#include "project/DatiProva.h"
#include "project/ValoriRifiutati.h"

namespace ControlloProva {

std::vector<Generale::ValoreRifiutato> ValoriRifiutati(const DatiProva& p);

} // namespace ControlloProva
