#pragma once

#include "rules/Fixed4.h"

#include <QList>
#include <QString>

namespace tesvane::rules::scales {

// The unit a scale's volumes are given in.
enum class VolumeUnit {
    CubicMetre,      // m³
    HoppusFoot,      // hoppus cubic feet
    BoardFoot,       // board feet
    TenBoardFeet,    // Scribner Decimal C: tens of board feet
};

// The unit as headings, lists and gains state it: "m³", "板英尺", ...
QString unitText(VolumeUnit unit);

// What a scale measures and how it states its result, for lists, headings
// and the comparison's conversions.
struct ScaleInfo
{
    QString name;          // command-line name: "gb", "jas", "gost", ...
    QString title;         // Chinese name for windows and sheets
    QString lengthUnit;    // "m" or "ft"
    QString diameterUnit;  // "cm" or "in"
    QString diameterInput; // what D is: small-end diameter, mid girth, ...
    VolumeUnit unit = VolumeUnit::CubicMetre;
    bool metric = true;    // inputs in m and cm (else ft and in)
};

// One log's volume under a scale, or why the scale refuses the size.
// `volume` is exact at four decimals; `decimals` is how many the scale
// publishes for this value (GOST prints 4, 3 or 2 by size).
struct ScaleVolume
{
    bool ok = false;
    QString error;   // set when !ok: a reason for the user, Chinese
    Fixed4 volume;
    int decimals = 0;
    QString text() const { return volume.fixedText(decimals); }
};

// A log scale: takes measured values in its own units, applies its own
// classing (rounding the length and diameter to its classes) and returns
// one log's volume rounded as published.
class Scale
{
public:
    virtual ~Scale() = default;
    virtual const ScaleInfo &info() const = 0;
    virtual ScaleVolume pieceVolume(double length, double diameter) const = 0;
};

// Every scale in a fixed order (gb first), and one by its name (nullptr for
// an unknown name).
const QList<const Scale *> &allScales();
const Scale *findScale(const QString &name);

} // namespace tesvane::rules::scales
