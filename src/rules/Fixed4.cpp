#include "Fixed4.h"

#include "DecimalDigits.h"
#include "NumberReading.h"
#include "Rounding.h"

#include <cmath>
#include <limits>

namespace tesvane::rules {

Fixed4 Fixed4::fromNumberNearHalf(double x)
{
    if (const auto units = detail::roundedUnitsNearHalf(x, places, HalfOf::Computed))
        return Fixed4(*units);
    if (std::isnan(x))
        return Fixed4();
    return Fixed4(x > 0 ? maxUnits : minUnits);
}

std::optional<Fixed4> Fixed4::fromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return Fixed4();
    const auto number = readNumber(text);
    if (!number)
        return std::nullopt;
    // A text is its own decimal expansion: 2.00015 rounds up.
    const auto units = roundedUnits(*number, places, HalfOf::Typed);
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
    return detail::generalText(detail::fromScaled(m_units, places));
}

QString Fixed4::fixedText(int decimals) const
{
    decimals = qBound(0, decimals, places);
    const qint64 rounded = roundedUnits(m_units, places, decimals);
    return detail::paddedText(detail::fromScaled(rounded, decimals), decimals);
}

} // namespace tesvane::rules
