#include "JasScale.h"

#include "ScaleSupport.h"

namespace tesvane::rules::scales {

const ScaleInfo &JasScale::info() const
{
    static const ScaleInfo info{QStringLiteral("jas"), QStringLiteral("日本 JAS"), SizeUnit::Metre,
                                SizeUnit::Centimetre, QStringLiteral("小头最短直径"),
                                VolumeUnit::CubicMetre, Across::Diameter};
    return info;
}

int JasScale::taperMillimetresPerMetre(qint64) const
{
    return 5;
}

qint64 JasScale::diameterClass(qint64 tenThousandths) const
{
    const qint64 wholeCm = tenThousandths / Fixed4::unitsPerOne;
    return wholeCm >= 14 ? wholeCm - wholeCm % 2 : wholeCm;
}

ScaleVolume JasScale::pieceVolume(double length, double diameter) const
{
    QString error;
    const auto log = detail::measuredLog(length, diameter, QStringLiteral("径级"), &error);
    if (!log)
        return detail::refused(error);
    const qint64 l = log->length;
    const qint64 d = log->across;

    const qint64 dClass = diameterClass(d);
    if (dClass < 1)
        return detail::refused(QStringLiteral("JAS 径级不足 1 厘米。"));

    const qint64 centimetres = l / 100;
    qint64 lClass = centimetres - centimetres % 10;
    if (centimetres >= 365 && lClass < 365)
        lClass = 365;
    if (lClass < 10)
        return detail::refused(QStringLiteral("JAS 长度不足 0.1 米。"));

    // In millimetres of diameter and centimetres of length:
    // V·1000 = (D mm)²·(L cm)/10^5.
    qint64 dMillimetres = dClass * 10;
    if (lClass >= 600)
        dMillimetres += (lClass / 100 - 4) * taperMillimetresPerMetre(dClass);
    const __int128 numerator = __int128(dMillimetres) * dMillimetres * lClass;
    return detail::published(detail::roundHalfUp(numerator, 100000), 3);
}

} // namespace tesvane::rules::scales
