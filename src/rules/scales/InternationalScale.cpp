#include "InternationalScale.h"

#include "ScaleSupport.h"

namespace tesvane::rules::scales {

namespace {

// 0.22·d² − 0.71·d for d = e/8 inches, in 1/64000 of a board foot:
// 220·e² − 5680·e.
__int128 sectionUnits(qint64 eighths)
{
    return __int128(220) * eighths * eighths - __int128(5680) * eighths;
}

} // namespace

const ScaleInfo &InternationalScale::info() const
{
    static const ScaleInfo info{QStringLiteral("intl"), QStringLiteral("国际 1/4 英寸"), SizeUnit::Foot,
                                SizeUnit::Inch, QStringLiteral("小头直径"),
                                VolumeUnit::BoardFoot, Across::Diameter};
    return info;
}

ScaleVolume InternationalScale::pieceVolume(double length, double diameter) const
{
    QString error;
    const auto log = detail::usLog(length, diameter, QStringLiteral("国际 1/4 英寸"), 4, &error);
    if (!log)
        return detail::refused(error);
    const qint64 inches = log->inches;
    const qint64 feet = log->feet;

    // Brickell's remainder rule: the 1-3 ft left over form the top of the
    // log at D, a quarter of a section per foot; the whole sections follow
    // from D + ⅛ inch per leftover foot, ½ inch more each. In quarters of
    // a section, in 1/64000 board foot.
    const qint64 sections = feet / 4;
    const qint64 leftover = feet % 4;
    __int128 quarters = leftover * sectionUnits(8 * inches);
    for (qint64 s = 0; s < sections; ++s)
        quarters += 4 * sectionUnits(8 * inches + leftover + 4 * s);

    // × 0.904762, to the nearest 5 board feet: fives = q·904762 / (256000·10^6·5).
    const __int128 numerator = quarters * 904762;
    const qint64 fives = detail::roundHalfUp(numerator, __int128(256000) * 1000000 * 5);
    return detail::published(fives * 5, 0);
}

} // namespace tesvane::rules::scales
