#include "GbScale.h"

#include "ScaleSupport.h"
#include "rules/LogRule.h"
#include "rules/Rounding.h"

namespace tesvane::rules::scales {

const ScaleInfo &GbScale::info() const
{
    static const ScaleInfo info{QStringLiteral("gb"), QStringLiteral("国标"), SizeUnit::Metre,
                                SizeUnit::Centimetre, QStringLiteral("小头直径"),
                                VolumeUnit::CubicMetre, Across::Diameter};
    return info;
}

ScaleVolume GbScale::pieceVolume(double length, double diameter) const
{
    QString error;
    if (!detail::measuredLog(length, diameter, QStringLiteral("径级"), &error))
        return detail::refused(error);
    // Rounded as the tally line's stored text is, without making the text.
    const auto units = roundedComputedUnits(logPieceVolume(length, diameter), 4);
    if (!units || *units <= 0)
        return detail::refused(QStringLiteral("按国标此尺寸的单根材积不足 0.0001 立方米。"));
    ScaleVolume v;
    v.ok = true;
    v.volume = Fixed4::fromUnits(*units);
    v.decimals = 4;
    return v;
}

} // namespace tesvane::rules::scales
