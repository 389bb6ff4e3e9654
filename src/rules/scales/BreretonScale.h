#pragma once

#include "Scale.h"

namespace tesvane::rules::scales {

// Brereton scale, the rule tropical hardwood logs from South-East Asia and
// Australia are sold by (the Japanese customs' 通関寸検法 of 1961 is the
// same rule with its own classing).
// Measures: D, the mean under-bark diameter of both ends (cm, two
// perpendicular diameters at each end), and the length L (m).
// Classing: none; the mean and the length are taken as measured.
// Formula: V = 0.7854·D²·L/10000 (π/4 to four places).
// Unit and rounding: m³, 3 decimals, halves up. Published: 60 cm × 12 m =
// 3.393.
class BreretonScale final : public Scale
{
public:
    const ScaleInfo &info() const override;
    ScaleVolume pieceVolume(double length, double diameter) const override;
};

} // namespace tesvane::rules::scales
