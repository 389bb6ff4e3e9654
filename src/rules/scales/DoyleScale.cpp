#include "DoyleScale.h"

#include "ScaleSupport.h"

namespace tesvane::rules::scales {

const ScaleInfo &DoyleScale::info() const
{
    static const ScaleInfo info{QStringLiteral("doyle"), QStringLiteral("多伊尔"), QStringLiteral("ft"),
                                QStringLiteral("in"), QStringLiteral("小头直径"),
                                VolumeUnit::BoardFoot, false};
    return info;
}

ScaleVolume DoyleScale::pieceVolume(double length, double diameter) const
{
    QString error;
    const auto l = detail::measuredUnits(length, QStringLiteral("长度"), &error);
    const auto d = l ? detail::measuredUnits(diameter, QStringLiteral("径级"), &error) : std::nullopt;
    if (!d)
        return detail::refused(error);
    const qint64 inches = detail::wholeInchesHalvesDown(*d);
    const qint64 feet = detail::wholeFeetDown(*l);
    if (inches < 4)
        return detail::refused(QStringLiteral("多伊尔规则的径级不能小于 4 英寸。"));
    if (feet < 1)
        return detail::refused(QStringLiteral("多伊尔规则的长度不能小于 1 英尺。"));
    const __int128 slabbed = inches - 4;
    return detail::published(detail::roundHalfUp(slabbed * slabbed * feet, 16), 0);
}

} // namespace tesvane::rules::scales
