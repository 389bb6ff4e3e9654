#include "CheckSizes.h"

#include <cmath>

namespace tesvane::rules {

namespace {

// A converted size carries binary noise (6 in is 15.239999… cm): within
// this of a whole centimetre counts as on it.
constexpr double noise = 1e-7;

// Measured to the centimetre, a part of a centimetre dropped.
std::optional<qint64> wholeCentimetres(const Size &size)
{
    const double cm = sizeIn(size, SizeUnit::Centimetre);
    if (!std::isfinite(cm) || cm < 1 || cm > 1e7)
        return std::nullopt;
    return qint64(std::floor(cm + noise));
}

constexpr qint64 lengthClass = 20;     // 0.2 m
constexpr qint64 shortTolerance = 2;   // −2 cm still counts in the class
constexpr qint64 firstDiameterClass = 14;

} // namespace

std::optional<int> checkLengthCentimetres(const Size &length)
{
    const auto cm = wholeCentimetres(length);
    if (!cm)
        return std::nullopt;
    const qint64 classed = (*cm + shortTolerance) / lengthClass * lengthClass;
    if (classed <= 0)
        return std::nullopt;
    return int(classed);
}

std::optional<int> checkDiameterCentimetres(const Size &diameter)
{
    const auto cm = wholeCentimetres(diameter);
    if (!cm)
        return std::nullopt;
    if (*cm < firstDiameterClass)
        return int(*cm);
    // Whole centimetres already: an odd one has a remainder of 1 cm over
    // its even class and goes up.
    return int(*cm % 2 == 0 ? *cm : *cm + 1);
}

} // namespace tesvane::rules
