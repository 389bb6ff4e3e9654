#include "HoppusScale.h"

#include "ScaleSupport.h"

namespace tesvane::rules::scales {

const ScaleInfo &HoppusScale::info() const
{
    static const ScaleInfo info{QStringLiteral("hoppus"), QStringLiteral("霍普斯"), SizeUnit::Metre,
                                SizeUnit::Centimetre, QStringLiteral("中央围长"),
                                VolumeUnit::CubicMetre, Across::Girth};
    return info;
}

ScaleVolume HoppusScale::pieceVolume(double length, double girth) const
{
    QString error;
    const auto log = detail::measuredLog(length, girth, QStringLiteral("围长"), &error);
    if (!log)
        return detail::refused(error);
    const qint64 l = log->length;
    const qint64 g = log->across;
    // G and L in ten-thousandths: V·1000 = g²·l / (16·10^13).
    const __int128 numerator = __int128(g) * g * l;
    constexpr __int128 denominator = __int128(16) * 10000000000000LL;
    return detail::published(detail::roundHalfUp(numerator, denominator), 3);
}

} // namespace tesvane::rules::scales
