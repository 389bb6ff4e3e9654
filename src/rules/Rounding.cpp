#include "Rounding.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tesvane::rules {

namespace {

detail::DecimalDigits expanded(long double x, HalfOf half)
{
    if (half == HalfOf::Computed)
        return detail::expand18(x);
    return detail::expandShortest(static_cast<double>(x));
}

} // namespace

detail::DecimalDigits roundedDigits(long double x, int decimals, HalfOf half)
{
    if (!std::isfinite(x))
        return {};
    detail::DecimalDigits d = expanded(x, half);
    detail::roundToDecimals(d, decimals);
    return d;
}

namespace {

std::optional<qint64> unitsOfDigits(const detail::DecimalDigits &d, int decimals)
{
    qint64 units = 0;
    if (!detail::toScaled(d, decimals, &units))
        return std::nullopt;
    return units;
}

} // namespace

std::optional<qint64> detail::roundedComputedUnitsNearHalf(long double x, int decimals)
{
    if (!std::isfinite(x))
        return std::nullopt;
    return unitsOfDigits(roundedDigits(x, decimals, HalfOf::Computed), decimals);
}

std::optional<qint64> detail::roundedUnitsNearHalf(double x, int decimals, HalfOf half)
{
    if (!std::isfinite(x))
        return std::nullopt;
    return unitsOfDigits(roundedDigits(x, decimals, half), decimals);
}

qint64 roundedUnits(qint64 units, int scale, int decimals)
{
    if (decimals >= scale)
        return units;
    detail::DecimalDigits d = detail::fromScaled(units, scale);
    detail::roundToDecimals(d, decimals);
    qint64 out = 0;
    // Fewer decimals never need more digits than the amount had.
    detail::toScaled(d, decimals, &out);
    return out;
}

qint64 roundedQuotient(__int128 numerator, __int128 denominator)
{
    // The scales' quotients fit in 64 bits, where division is many times
    // cheaper; the rule is the same.
    constexpr __int128 limit = std::numeric_limits<qint64>::max();
    if (numerator >= 0 && numerator <= limit && denominator > 0 && denominator <= limit) {
        const qint64 n = qint64(numerator);
        const qint64 d = qint64(denominator);
        const qint64 quotient = n / d;
        const qint64 remainder = n % d;
        return remainder >= d - remainder ? quotient + 1 : quotient;
    }
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const __int128 quotient = numerator / denominator;
    const __int128 remainder = numerator % denominator;
    // Away from zero when the remainder is at least half the divisor.
    const __int128 twice = remainder < 0 ? -remainder * 2 : remainder * 2;
    if (twice < denominator)
        return qint64(quotient);
    return qint64(numerator < 0 ? quotient - 1 : quotient + 1);
}

} // namespace tesvane::rules
