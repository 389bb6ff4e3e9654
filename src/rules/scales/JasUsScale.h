#pragma once

#include "JasScale.h"

namespace tesvane::rules::scales {

// The revised JAS for North American logs (新々農林規格, 統一米検, adopted
// by the Japan American-log council for logs arriving from 1 June 1968;
// described by Japanese log-scaling firms' pages).
// Measures, classes, unit and rounding exactly as JAS; only the taper
// allowance (L′ − 4)/2 for logs of 6 m and more is scaled by the diameter
// class: × 0.6 up to 28 cm, × 0.8 from 30 to 58 cm, × 1.0 from 60 cm.
class JasUsScale final : public JasScale
{
public:
    const ScaleInfo &info() const override;

protected:
    int taperMillimetresPerMetre(qint64 diameterClass) const override;
};

} // namespace tesvane::rules::scales
