#pragma once
// pi and the radians per degree, in double precision, shared by geometry, drawing,
// timing and the simulation. Start-up recomputes them as 4 x arctangent of 1.
namespace Prest {
inline double PiGreco = 3.14159265358979323846;
inline double GradoRadianti = 3.14159265358979323846 / 180.0;
} // namespace Prest
