#pragma once

#include "Scale.h"

namespace tesvane::rules::scales {

// Russian round-timber volume table, GOST 2708-75 Table 1 (embedded with
// its provenance in GostTable.cpp), measured per GOST 2292-88.
// Measures: D, the top (small-end) diameter under bark, the mean of its
// largest and smallest diameter through the centre (cm); the length L (m).
// Classing (GOST 2292-88): below 13.5 cm to the nearest whole cm (a half
// up); from there 2 cm classes, a remainder of 1 cm or more over an even
// number going up to the next even class, less going down. L down to the
// table's 0.1 m step.
// Table: no formula reproduces it; sizes outside it (D below 3 or above
// 120 cm, L below 1.0 or from 9.6 m: longer logs are scaled as two halves)
// and the cells held as doubtful are refused, never extrapolated.
// Unit and rounding: m³ as the table prints it: 4 decimals below 0.01,
// 3 from 0.01, 2 from 0.2 (4.0 m × 20 cm = 0.147; 6.0 m × 30 cm = 0.52).
class GostScale final : public Scale
{
public:
    const ScaleInfo &info() const override;
    ScaleVolume pieceVolume(double length, double diameter) const override;
};

} // namespace tesvane::rules::scales
