#pragma once

#include "DecimalDigits.h"

#include <QtGlobal>
#include <optional>

// The program's one rounding rule: a number is rounded to a number of
// decimals with halves away from zero, and the half is decided on a decimal
// expansion of the number, never on its binary value or on a scaled product
// (x * 10000 is not exact). Every text and fixed-point amount that rounds
// comes through here.
namespace tesvane::rules {

// Which decimal expansion of a double decides a half.
enum class HalfOf {
    // A computed result: its expansion to 18 significant digits, as the
    // volume and value rules require (1.005 is 1.00499999999999989, so it
    // rounds down at two decimals).
    Computed,
    // A typed or stored figure: the shortest text that reads back as the
    // same double, which is the text that was typed (1.005 rounds up).
    Typed,
};

namespace detail {

// The fast path of the rule, inline because volumes and sizes come through
// it by the thousand. Most values lie clearly between two halves; the scaled
// product then rounds as any decimal expansion does. Below 1e9 with at most
// four decimals the product is off by far less than 0.01, so a distance
// under 0.49 from a whole number decides both alike. No value: the caller
// decides on the decimal expansion.
template<typename Real>
inline std::optional<qint64> unitsFarFromHalf(Real x, int decimals)
{
    constexpr Real powers[] = {1, 10, 100, 1000, 10000};
    // Also false for NaN.
    if (!(decimals >= 0 && decimals <= 4 && x > Real(-1e9) && x < Real(1e9)))
        return std::nullopt;
    const Real scaled = x * powers[decimals];
    // Truncating scaled ± 0.5 is the nearest whole number away from a half.
    const qint64 nearest = qint64(scaled + (scaled < 0 ? Real(-0.5) : Real(0.5)));
    const Real distance = scaled - Real(nearest);
    if (distance < Real(0.49) && distance > Real(-0.49))
        return nearest;
    return std::nullopt;
}

// The rest of roundedUnits and roundedComputedUnits: values near a half,
// beyond the fast path's range, or not finite.
std::optional<qint64> roundedUnitsNearHalf(double x, int decimals, HalfOf half);
std::optional<qint64> roundedComputedUnitsNearHalf(long double x, int decimals);

} // namespace detail

// x rounded to `decimals` (0 to 18) places as digits; zero for a non-finite x.
detail::DecimalDigits roundedDigits(long double x, int decimals, HalfOf half);

// x rounded to `decimals` (0 to 18) places as a whole number of
// 10^-decimals; no value when x is not finite or the result does not fit
// in 64 bits.
inline std::optional<qint64> roundedUnits(double x, int decimals, HalfOf half)
{
    if (const auto units = detail::unitsFarFromHalf(x, decimals))
        return units;
    return detail::roundedUnitsNearHalf(x, decimals, half);
}

// A computed extended-precision result rounded as HalfOf::Computed, the
// half decided before the value is narrowed to double; no value when x is
// not finite or the result does not fit in 64 bits.
inline std::optional<qint64> roundedComputedUnits(long double x, int decimals)
{
    if (const auto units = detail::unitsFarFromHalf(x, decimals))
        return units;
    return detail::roundedComputedUnitsNearHalf(x, decimals);
}

// A fixed-point amount of 10^-scale units re-rounded to `decimals` places
// (decimals <= scale), as whole units of 10^-decimals.
qint64 roundedUnits(qint64 units, int scale, int decimals);

// numerator / denominator rounded to a whole number; denominator not 0.
qint64 roundedQuotient(__int128 numerator, __int128 denominator);

} // namespace tesvane::rules
