#pragma once

#include "Scale.h"

namespace tesvane::rules::scales {

// International ¼-inch log rule (J. F. Clark, 1917), the US Forest
// Service's rule in the East and the standard log rule of several states
// (Michigan's Standard Log Rule act of 1941 enacts the formula).
// Measures: the small-end diameter D inside bark (inches) and the length L
// (feet).
// Classing: D to the nearest whole inch, a half going down; L down to whole
// feet.
// Formula: (0.22·d² − 0.71·d) board feet per whole 4-ft section, d growing
// ½ inch per section; the 1–3 ft left over by J. E. Brickell's remainder
// rule (US Forest Service): taken at the small end at D, 0.055·D² − 0.1775·D
// per foot, the sections then starting at D + ⅛ inch per leftover foot; the
// sum times 0.904762 (¼-inch kerf from Clark's ⅛-inch rule). Below 4 in the
// rule gives no boards and the size is refused.
// Unit and rounding: board feet to the nearest 5, halves up, as the
// published tables print them (16 ft × 16 in = 180).
class InternationalScale final : public Scale
{
public:
    const ScaleInfo &info() const override;
    ScaleVolume pieceVolume(double length, double diameter) const override;
};

} // namespace tesvane::rules::scales
