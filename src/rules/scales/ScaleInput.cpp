#include "ScaleInput.h"

#include <numbers>

namespace tesvane::rules::scales {

ScaleInput scaleInput(const ScaleInfo &info, const Size &length, const Size &diameter)
{
    if (!(length.value > 0) || !(diameter.value > 0))
        return {length.value, diameter.value};
    // A round log's girth; a diameter is the only size a list gives.
    const double across = info.measuresGirth() ? std::numbers::pi * diameter.value : diameter.value;
    const bool acrossAsGiven = !info.measuresGirth() && diameter.unit == info.diameterUnit;
    if (info.metric()) {
        return {convertSize(length.value, length.unit, info.lengthUnit),
                convertSize(across, diameter.unit, info.diameterUnit)};
    }
    // Imperial scales read sizes given in their own units as the supplier's
    // scaler wrote them, and convert others as a scaler would.
    const double feet = length.unit == info.lengthUnit
                            ? length.value
                            : double(wholeFeet(convertSize(length.value, length.unit,
                                                                         SizeUnit::Metre)));
    const double inches = acrossAsGiven
                              ? across
                              : double(nearestInches(convertSize(
                                    across, diameter.unit, SizeUnit::Centimetre)));
    return {feet, inches};
}

} // namespace tesvane::rules::scales
