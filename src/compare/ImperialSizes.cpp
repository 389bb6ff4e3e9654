#include "ImperialSizes.h"

#include "rules/ImperialUnits.h"

#include <cmath>

namespace tesvane::compare {

namespace {

using rules::centimetresPerInch;
using rules::metresPerFoot;

// Stored sizes carry binary noise (4.8768 m is 15.99999… ft in double):
// within this of a whole unit counts as on it.
constexpr double noise = 1e-9;

} // namespace

int wholeFeet(double metres)
{
    if (!std::isfinite(metres) || metres <= 0)
        return 0;
    return int(std::floor(metres / metresPerFoot + noise));
}

int nearestInches(double centimetres)
{
    if (!std::isfinite(centimetres) || centimetres <= 0)
        return 0;
    // Halves go down: x.5 becomes x.
    return int(std::ceil(centimetres / centimetresPerInch - 0.5 - noise));
}

} // namespace tesvane::compare
