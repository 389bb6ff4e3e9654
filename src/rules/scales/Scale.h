#pragma once

#include "rules/Fixed4.h"
#include "rules/SizeUnits.h"

#include <QList>
#include <QString>
#include <optional>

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
// The unit as stored with a declared volume and written in text output:
// "m3", "hoppus-ft3", "bf", "10bf".
QString unitCode(VolumeUnit unit);
std::optional<VolumeUnit> unitFromCode(const QString &code);
// How many units of a volume a contract price is per: one m³ or hoppus
// cubic foot, a thousand board feet (a hundred tens).
int unitsPerPrice(VolumeUnit unit);
// A volume in the quantity a contract price is per.
inline double pricedQuantity(VolumeUnit unit, double volume)
{
    return volume / unitsPerPrice(unit);
}

// What a scale measures across a log: its diameter, or its mid girth (the
// quarter-girth rules).
enum class Across { Diameter, Girth };

// What a scale measures and how it states its result, for lists, headings
// and the comparison's conversions.
struct ScaleInfo
{
    QString name;          // command-line name: "gb", "jas", "gost", ...
    QString title;         // Chinese name for windows and sheets
    SizeUnit lengthUnit = SizeUnit::Metre;
    SizeUnit diameterUnit = SizeUnit::Centimetre; // of the diameter or girth
    QString diameterInput; // what D is: small-end diameter, mid girth, ...
    VolumeUnit unit = VolumeUnit::CubicMetre;
    Across across = Across::Diameter;
    bool metric() const { return isMetric(lengthUnit); }
    bool measuresGirth() const { return across == Across::Girth; }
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
// The scale a supplier's scale name means: a scale's own name in any case
// ("JAS", "Doyle") or its Chinese title; nullptr for none.
const Scale *findSupplierScale(const QString &name);
// The unit of declared volumes a list does not name: its supplier scale's
// own unit, else m³.
VolumeUnit declaredUnitOf(const QString &supplierScale);

} // namespace tesvane::rules::scales
