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

int unitsPerPrice(VolumeUnit unit)
{
    switch (unit) {
    case VolumeUnit::BoardFoot:
        return 1000;
    case VolumeUnit::TenBoardFeet:
        return 100;
    case VolumeUnit::CubicMetre:
    case VolumeUnit::HoppusFoot:
        break;
    }
    return 1;
}

QString unitCode(VolumeUnit unit)
{
    switch (unit) {
    case VolumeUnit::CubicMetre:
        return QStringLiteral("m3");
    case VolumeUnit::HoppusFoot:
        return QStringLiteral("hoppus-ft3");
    case VolumeUnit::BoardFoot:
        return QStringLiteral("bf");
    case VolumeUnit::TenBoardFeet:
        return QStringLiteral("10bf");
    }
    return {};
}

std::optional<VolumeUnit> unitFromCode(const QString &code)
{
    for (const VolumeUnit unit : {VolumeUnit::CubicMetre, VolumeUnit::HoppusFoot,
                                  VolumeUnit::BoardFoot, VolumeUnit::TenBoardFeet}) {
        if (code == unitCode(unit))
            return unit;
    }
    return std::nullopt;
}

const Scale *findScale(const QString &name)
{
    for (const Scale *scale : allScales())
        if (scale->info().name == name)
            return scale;
    return nullptr;
}

const Scale *findSupplierScale(const QString &name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    for (const Scale *scale : allScales()) {
        const ScaleInfo &info = scale->info();
        if (info.name.compare(wanted, Qt::CaseInsensitive) == 0 || info.title == wanted)
            return scale;
    }
    // The International 1/4-inch rule goes by several English spellings.
    if (wanted.startsWith(QStringLiteral("international"), Qt::CaseInsensitive))
        return findScale(QStringLiteral("intl"));
    return nullptr;
}

VolumeUnit declaredUnitOf(const QString &supplierScale)
{
    const Scale *scale = findSupplierScale(supplierScale);
    return scale ? scale->info().unit : VolumeUnit::CubicMetre;
}

} // namespace tesvane::rules::scales
