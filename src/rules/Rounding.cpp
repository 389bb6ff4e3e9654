#include "Rounding.h"

#include <charconv>
#include <cmath>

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

// Most values lie clearly between two halves; the scaled product then
// rounds as any decimal expansion does. Below 1e9 with at most four
// decimals the product is off by far less than 0.01, so a distance under
// 0.49 from a whole number decides both alike.
template<typename Real>
std::optional<qint64> unitsFarFromHalf(Real x, int decimals)
{
    if (decimals < 0 || decimals > 4 || std::abs(x) >= Real(1e9))
        return std::nullopt;
    Real scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const Real scaled = x * scale;
    const Real nearest = std::round(scaled);
    if (std::abs(scaled - nearest) < Real(0.49))
        return qint64(nearest);
    return std::nullopt;
}

std::optional<qint64> unitsOfDigits(const detail::DecimalDigits &d, int decimals)
{
    qint64 units = 0;
    if (!detail::toScaled(d, decimals, &units))
        return std::nullopt;
    return units;
}

} // namespace

std::optional<qint64> roundedComputedUnits(long double x, int decimals)
{
    if (!std::isfinite(x))
        return std::nullopt;
    if (const auto units = unitsFarFromHalf(x, decimals))
        return units;
    return unitsOfDigits(roundedDigits(x, decimals, HalfOf::Computed), decimals);
}

std::optional<qint64> roundedUnits(double x, int decimals, HalfOf half)
{
    if (!std::isfinite(x))
        return std::nullopt;
    if (const auto units = unitsFarFromHalf(x, decimals))
        return units;
    const detail::DecimalDigits d = roundedDigits(x, decimals, half);
    qint64 units = 0;
    if (!detail::toScaled(d, decimals, &units))
        return std::nullopt;
    return units;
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
