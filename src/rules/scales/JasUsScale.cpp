#include "JasUsScale.h"

namespace tesvane::rules::scales {

const ScaleInfo &JasUsScale::info() const
{
    static const ScaleInfo info{QStringLiteral("jas-us"), QStringLiteral("JAS 北美材"), SizeUnit::Metre,
                                SizeUnit::Centimetre, QStringLiteral("小头最短直径"),
                                VolumeUnit::CubicMetre, Across::Diameter};
    return info;
}

int JasUsScale::taperMillimetresPerMetre(qint64 diameterClass) const
{
    // 0.5 cm per metre times 0.6, 0.8 or 1.0.
    if (diameterClass < 30)
        return 3;
    if (diameterClass < 60)
        return 4;
    return 5;
}

qint64 JasUsScale::diameterClass(qint64 tenThousandths) const
{
    return tenThousandths / Fixed4::unitsPerOne;
}

} // namespace tesvane::rules::scales
