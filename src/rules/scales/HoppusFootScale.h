#pragma once

#include "Scale.h"

namespace tesvane::rules::scales {

// Hoppus measure in feet (the quarter-girth rule of Edward Hoppus's
// Practical Measuring, 1736), still used for tropical hardwoods.
// Measures: G, the girth over the middle of the log (inches), and the
// length L (feet).
// Classing: none; girth and length are taken as measured.
// Formula: V = (G/4)²·L/144, the square of the quarter girth in square
// feet times the length.
// Unit and rounding: hoppus cubic feet (1 h ft = 0.03605 m³; 50 h ft make a
// Hoppus ton), 2 decimals, halves up. Published: G 48 in × 10 ft = 10 h ft.
class HoppusFootScale final : public Scale
{
public:
    const ScaleInfo &info() const override;
    ScaleVolume pieceVolume(double length, double girth) const override;
};

} // namespace tesvane::rules::scales
