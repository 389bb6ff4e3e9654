#pragma once

#include "JasScale.h"

namespace tesvane::rules::scales {

// The revised JAS for North American logs (新々農林規格, 統一米検, adopted
// by the Japan American-log council for logs arriving from 1 June 1968;
// described by Japanese log-scaling firms' pages).
// Measures, length classes, unit and rounding as JAS; the taper allowance
// (L′ − 4)/2 for logs of 6 m and more is scaled by the diameter: × 0.6 below
// 30 cm, × 0.8 from 30 cm to below 60 cm, × 1.0 from 60 cm. The diameter is
// taken down to whole centimetres, not to even ones: the rule's published
// worked examples scale a 35 cm log as 35 (10.40 m × 35 cm = 1.455 m³,
// 13.4 m × 26 cm = 1.104 m³).
class JasUsScale final : public JasScale
{
public:
    const ScaleInfo &info() const override;

protected:
    int taperMillimetresPerMetre(qint64 diameterClass) const override;
    qint64 diameterClass(qint64 tenThousandths) const override;
};

} // namespace tesvane::rules::scales
