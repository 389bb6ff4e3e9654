#pragma once

#include "Scale.h"

namespace tesvane::rules::scales {

// Metric quarter-girth (Hoppus) rule, the Francon measure "au quart sans
// déduction" tropical hardwoods are quoted in.
// Measures: G, the girth over the middle of the log (cm), and the length L
// (m).
// Classing: none; girth and length are taken as measured.
// Formula: V = (G/4)²·L/10000, the square of the quarter girth; it gives
// π/4 (about 0.785) of the true volume of a round log.
// Unit and rounding: m³, 3 decimals, halves up.
class HoppusScale final : public Scale
{
public:
    const ScaleInfo &info() const override;
    ScaleVolume pieceVolume(double length, double girth) const override;
};

} // namespace tesvane::rules::scales
