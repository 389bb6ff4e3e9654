#pragma once

#include "Scale.h"

namespace tesvane::rules::scales {

// The national log rule the tally sheets use: one log's volume in m³ from
// the length L (m) and the small-end diameter D (cm) as measured, by the
// formula the length and diameter select, rounded to four decimals, halves
// away from zero. It is the program's own log rule (rules/LogRule.h), not a
// copy of it, so a comparison can never disagree with the stored 材积.
class GbScale final : public Scale
{
public:
    const ScaleInfo &info() const override;
    ScaleVolume pieceVolume(double length, double diameter) const override;
};

} // namespace tesvane::rules::scales
