#include "GbScale.h"

#include "ScaleSupport.h"
#include "rules/LogRule.h"
#include "rules/NumberText.h"

namespace tesvane::rules::scales {

const ScaleInfo &GbScale::info() const
{
    static const ScaleInfo info{QStringLiteral("gb"), QStringLiteral("国标"), QStringLiteral("m"),
                                QStringLiteral("cm"), QStringLiteral("小头直径"),
                                VolumeUnit::CubicMetre, true};
    return info;
}

ScaleVolume GbScale::pieceVolume(double length, double diameter) const
{
    QString error;
    if (!detail::measuredUnits(length, QStringLiteral("长度"), &error)
        || !detail::measuredUnits(diameter, QStringLiteral("径级"), &error))
        return detail::refused(error);
    // The same text the tally line stores, read back.
    const auto piece = Fixed4::fromText(extendedDecimalText(logPieceVolume(length, diameter), 4));
    if (!piece || piece->units() <= 0)
        return detail::refused(QStringLiteral("按国标此尺寸的单根材积不足 0.0001 立方米。"));
    ScaleVolume v;
    v.ok = true;
    v.volume = *piece;
    v.decimals = 4;
    return v;
}

} // namespace tesvane::rules::scales
