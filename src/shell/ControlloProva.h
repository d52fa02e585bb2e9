#pragma once
// The data pages' own checks applied to a test's record, every page whose group the test
// holds: the crank, reed, intake, combustion and exhaust pages, the timing page and the
// two simulation pages, the distances page, the shape dialog and the rotary-valve page.
// Each box takes the stored value itself, a 0 too (a page would show its default for a 0,
// but a run takes the 0). Every value a page's check refuses is named, by the page's title
// bar, with the value as stored; one whose range follows from a value refused too (as its
// range function says) names that value as its cause and is listed after it.
#include <vector>

#include "project/DatiProva.h"
#include "project/ValoriRifiutati.h"

namespace ControlloProva {

std::vector<Generale::ValoreRifiutato> ValoriRifiutati(const DatiProva& p);
// The same over every page whose group a run reads (crank, timing, ports, the reed pack the
// run steps, intake, combustion, exhaust, ambient and calibration), entered or not: a page
// the road never reached (an older file brings the crank and the ports alone) has its
// empty values named, which a run would take.
std::vector<Generale::ValoreRifiutato> ValoriRifiutatiCorsa(const DatiProva& p);

} // namespace ControlloProva
