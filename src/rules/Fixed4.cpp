#include "Fixed4.h"

#include "DecimalDigits.h"
#include "NumberReading.h"

#include <cmath>
#include <limits>

namespace tesvane::rules {

namespace {

constexpr int scale = 4;
constexpr qint64 maxUnits = std::numeric_limits<qint64>::max();
constexpr qint64 minUnits = std::numeric_limits<qint64>::min();

std::optional<qint64> unitsOf(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    detail::DecimalDigits d = detail::expand18(x);
    detail::roundToDecimals(d, scale);
    qint64 units = 0;
    if (!detail::toScaled(d, scale, &units))
        return std::nullopt;
    return units;
}

} // namespace

Fixed4 Fixed4::fromNumber(double x)
{
    if (const auto units = unitsOf(x))
        return Fixed4(*units);
    if (std::isnan(x))
        return Fixed4();
    return Fixed4(x > 0 ? maxUnits : minUnits);
}

bool Fixed4::representable(double x)
{
    return unitsOf(x).has_value();
}

std::optional<Fixed4> Fixed4::fromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return Fixed4();
    const auto number = readNumber(text);
    if (!number)
        return std::nullopt;
    const auto units = unitsOf(*number);
    if (!units)
        return std::nullopt;
    return Fixed4(*units);
}

double Fixed4::toDouble() const
{
    // One correctly rounded division: the nearest double to the exact value
    // whenever the units fit in 53 bits.
    return static_cast<double>(m_units) / static_cast<double>(unitsPerOne);
}

QString Fixed4::generalText() const
{
    return detail::generalText(detail::fromScaled(m_units, scale));
}

Fixed4 operator+(Fixed4 a, Fixed4 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a.m_units, b.m_units, &sum))
        return Fixed4(b.m_units > 0 ? maxUnits : minUnits);
    return Fixed4(sum);
}

Fixed4 operator-(Fixed4 a, Fixed4 b)
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(a.m_units, b.m_units, &difference))
        return Fixed4(b.m_units < 0 ? maxUnits : minUnits);
    return Fixed4(difference);
}

} // namespace tesvane::rules
