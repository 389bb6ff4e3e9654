#pragma once

#include "Scale.h"

namespace tesvane::rules::scales {

// Doyle log rule (eastern United States hardwoods).
// Measures: the small-end diameter D inside bark (inches) and the length L
// (feet).
// Classing: D to the nearest whole inch, a half going down; L down to whole
// feet, as US scalers record them.
// Formula: V = (D − 4)²·L/16, a 4-inch slab allowance squared; below 4
// inches the formula has no meaning and the size is refused.
// Unit and rounding: board feet, whole, halves up. Published Doyle tables
// agree with the formula in every cell (16 ft × 20 in = 256).
class DoyleScale final : public Scale
{
public:
    const ScaleInfo &info() const override;
    ScaleVolume pieceVolume(double length, double diameter) const override;
};

} // namespace tesvane::rules::scales
