#include "HoppusFootScale.h"

#include "ScaleSupport.h"

namespace tesvane::rules::scales {

const ScaleInfo &HoppusFootScale::info() const
{
    static const ScaleInfo info{QStringLiteral("hoppus-ft"), QStringLiteral("霍普斯（英制）"),
                                SizeUnit::Foot, SizeUnit::Inch, QStringLiteral("中央围长"),
                                VolumeUnit::HoppusFoot, Across::Girth};
    return info;
}

ScaleVolume HoppusFootScale::pieceVolume(double length, double girth) const
{
    QString error;
    const auto log = detail::measuredLog(length, girth, QStringLiteral("围长"), &error);
    if (!log)
        return detail::refused(error);
    const qint64 l = log->length;
    const qint64 g = log->across;
    // G and L in ten-thousandths: V·100 = g²·l / (16·144·10^10).
    const __int128 numerator = __int128(g) * g * l;
    constexpr __int128 denominator = __int128(16 * 144) * 10000000000LL;
    return detail::published(detail::roundHalfUp(numerator, denominator), 2);
}

} // namespace tesvane::rules::scales
