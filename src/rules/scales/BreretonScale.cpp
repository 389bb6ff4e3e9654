#include "BreretonScale.h"

#include "ScaleSupport.h"

namespace tesvane::rules::scales {

const ScaleInfo &BreretonScale::info() const
{
    static const ScaleInfo info{QStringLiteral("brereton"), QStringLiteral("布雷顿"), SizeUnit::Metre,
                                SizeUnit::Centimetre, QStringLiteral("两端平均直径"),
                                VolumeUnit::CubicMetre, Across::Diameter};
    return info;
}

ScaleVolume BreretonScale::pieceVolume(double length, double diameter) const
{
    QString error;
    const auto log = detail::measuredLog(length, diameter, QStringLiteral("直径"), &error);
    if (!log)
        return detail::refused(error);
    const qint64 l = log->length;
    const qint64 d = log->across;
    // D and L in ten-thousandths: V·1000 = 7854·d²·l / 10^17.
    const __int128 numerator = __int128(7854) * d * d * l;
    constexpr __int128 denominator = 100000000000000000LL;
    return detail::published(detail::roundHalfUp(numerator, denominator), 3);
}

} // namespace tesvane::rules::scales
