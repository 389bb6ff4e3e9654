#pragma once

#include "Scale.h"
#include "rules/SizeUnits.h"

namespace tesvane::rules::scales {

// The input a scale gets for a log: its length and its diameter (or girth)
// in the scale's own units. A size already in the scale's unit is taken as
// it is (15 ft stays 15 ft); a converted one is read as a scaler of that
// unit reads it (whole feet down and the nearest inch for an imperial
// scale); a quarter-girth scale takes the girth of a round log
// (π × diameter). A size missing or not above zero stays as it is, for the
// scale to refuse.
struct ScaleInput
{
    double length = 0;
    double diameter = 0;
};
ScaleInput scaleInput(const ScaleInfo &info, const Size &length, const Size &diameter);
inline ScaleInput scaleInput(const ScaleInfo &info, double metres, double centimetres)
{
    return scaleInput(info, {metres, SizeUnit::Metre}, {centimetres, SizeUnit::Centimetre});
}

// One log's volume under a scale from its sizes as given.
inline ScaleVolume volumeOf(const Scale &scale, const Size &length, const Size &diameter)
{
    const ScaleInput input = scaleInput(scale.info(), length, diameter);
    return scale.pieceVolume(input.length, input.diameter);
}

} // namespace tesvane::rules::scales
