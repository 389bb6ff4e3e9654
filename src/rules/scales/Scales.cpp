#include "Scale.h"

#include "BreretonScale.h"
#include "DoyleScale.h"
#include "GbScale.h"
#include "GostScale.h"
#include "HoppusFootScale.h"
#include "HoppusScale.h"
#include "InternationalScale.h"
#include "JasScale.h"
#include "JasUsScale.h"
#include "ScribnerScale.h"

namespace tesvane::rules::scales {

const QList<const Scale *> &allScales()
{
    static const GbScale gb;
    static const JasScale jas;
    static const JasUsScale jasUs;
    static const GostScale gost;
    static const BreretonScale brereton;
    static const HoppusScale hoppus;
    static const HoppusFootScale hoppusFoot;
    static const DoyleScale doyle;
    static const ScribnerScale scribner;
    static const InternationalScale international;
    static const QList<const Scale *> scales{&gb, &jas, &jasUs, &gost, &brereton, &hoppus, &hoppusFoot, &doyle,
                                                 &scribner, &international};
    return scales;
}

QString unitText(VolumeUnit unit)
{
    switch (unit) {
    case VolumeUnit::CubicMetre:
        return QStringLiteral("m³");
    case VolumeUnit::HoppusFoot:
        return QStringLiteral("霍普斯立方英尺");
    case VolumeUnit::BoardFoot:
        return QStringLiteral("板英尺");
    case VolumeUnit::TenBoardFeet:
        return QStringLiteral("十板英尺");
    }
    return {};
}

const Scale *findScale(const QString &name)
{
    for (const Scale *scale : allScales())
        if (scale->info().name == name)
            return scale;
    return nullptr;
}

} // namespace tesvane::rules::scales
