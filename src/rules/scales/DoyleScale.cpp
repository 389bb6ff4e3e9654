#include "DoyleScale.h"

#include "ScaleSupport.h"

namespace tesvane::rules::scales {

const ScaleInfo &DoyleScale::info() const
{
    static const ScaleInfo info{QStringLiteral("doyle"), QStringLiteral("多伊尔"), SizeUnit::Foot,
                                SizeUnit::Inch, QStringLiteral("小头直径"),
                                VolumeUnit::BoardFoot, Across::Diameter};
    return info;
}

ScaleVolume DoyleScale::pieceVolume(double length, double diameter) const
{
    QString error;
    const auto log = detail::usLog(length, diameter, QStringLiteral("多伊尔"), 4, &error);
    if (!log)
        return detail::refused(error);
    const __int128 slabbed = log->inches - 4;
    return detail::published(detail::roundHalfUp(slabbed * slabbed * log->feet, 16), 0);
}

} // namespace tesvane::rules::scales
