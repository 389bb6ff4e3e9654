#pragma once

#include "Scale.h"

namespace tesvane::rules::scales {

// Scribner Decimal C, the board-foot rule of the US Forest Service's
// National Log Scaling Handbook (FSH 2409.11) and of western US log sales.
// Measures: the small-end diameter D inside bark (inches) and the length L
// without trim (feet).
// Classing: D to the nearest whole inch, a half going down; L down to whole
// feet. Logs longer than 40 ft are scaled in segments, so a longer length is
// refused rather than scaled as one piece.
// Table: the handbook's Scribner Decimal C table as the Forest Service's
// National Volume Estimator Library defines it (scrib.f): a factor per
// diameter class 1–120 in, separate factors for 6–11 in logs of 16–31 and
// 32–40 ft, volume = L × factor in tens of board feet rounded half up, and
// a list of 148 published cells one ten above or below that. Diameters above
// 120 in are outside the table and refused.
// Unit and rounding: tens of board feet, whole (16 ft × 16 in = 16).
class ScribnerScale final : public Scale
{
public:
    const ScaleInfo &info() const override;
    ScaleVolume pieceVolume(double length, double diameter) const override;
};

} // namespace tesvane::rules::scales
