#include "GostScale.h"

#include "GostTable.h"
#include "ScaleSupport.h"

#include <algorithm>

namespace tesvane::rules::scales {

namespace {

constexpr qint64 perCm = Fixed4::unitsPerOne;

// GOST 2292-88 diameter class from the measured mean, in ten-thousandths
// of a cm.
qint64 diameterClass(qint64 d)
{
    if (2 * d < 27 * perCm) // below 13.5 cm: whole cm, a half up
        return (d + perCm / 2) / perCm;
    const qint64 even = d / (2 * perCm) * 2;
    return d - even * perCm >= perCm ? even + 2 : even;
}

} // namespace

const ScaleInfo &GostScale::info() const
{
    static const ScaleInfo info{QStringLiteral("gost"), QStringLiteral("俄罗斯 GOST"), SizeUnit::Metre,
                                SizeUnit::Centimetre, QStringLiteral("小头平均直径"),
                                VolumeUnit::CubicMetre, Across::Diameter};
    return info;
}

ScaleVolume GostScale::pieceVolume(double length, double diameter) const
{
    QString error;
    const auto log = detail::measuredLog(length, diameter, QStringLiteral("径级"), &error);
    if (!log)
        return detail::refused(error);
    const qint64 l = log->length;
    const qint64 d = log->across;

    const qint64 decimetres = l / 1000; // down to the 0.1 m step
    if (decimetres < 10 || decimetres > 95)
        return detail::refused(QStringLiteral("GOST 2708-75 表 1 的长度为 1.0 至 9.5 米，此长度不在表内。"));
    const qint64 dClass = diameterClass(d);
    const auto column = std::find(gost::diameters.begin(), gost::diameters.end(), int(dClass));
    if (column == gost::diameters.end())
        return detail::refused(QStringLiteral("GOST 2708-75 表 1 的径级为 3 至 120 厘米，径级 %1 厘米不在表内。")
                                   .arg(dClass));
    const int cell = gost::volumeTenThousandths[decimetres - 10][column - gost::diameters.begin()];
    if (cell == 0)
        return detail::refused(QStringLiteral("GOST 2708-75 表 1 没有 %1 米 × %2 厘米这一格。")
                                   .arg(double(decimetres) / 10, 0, 'f', 1)
                                   .arg(dClass));
    if (cell < 0)
        return detail::refused(QStringLiteral("GOST 2708-75 表 1 的 %1 米 × %2 厘米一格各副本不一致或明显有误，无法确认，不予计算。")
                                   .arg(double(decimetres) / 10, 0, 'f', 1)
                                   .arg(dClass));
    const int decimals = cell < 100 ? 4 : cell < 2000 ? 3 : 2;
    ScaleVolume v = detail::published(cell, 4);
    v.decimals = decimals;
    return v;
}

} // namespace tesvane::rules::scales
