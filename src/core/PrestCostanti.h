#pragma once
// pi and the radians per degree, in double precision, shared by geometry, drawing,
// timing and the simulation.
namespace Prest {
constexpr double PiGreco = 3.14159265358979323846;
constexpr double GradoRadianti = PiGreco / 180.0;
} // namespace Prest
