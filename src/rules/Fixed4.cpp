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
    // Most values lie clearly between two halves of a ten-thousandth; the
    // product then rounds as the decimal expansion does. Below 1e9 the
    // product is off by far less than 0.01, so a distance under 0.49 from a
    // whole number decides both alike, whichever way a half would go.
    if (std::abs(x) < 1e9) {
        const double scaled = x * 10000;
        const double nearest = std::round(scaled);
        if (std::abs(scaled - nearest) < 0.49)
            return qint64(nearest);
    }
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

QString Fixed4::fixedText(int decimals) const
{
    decimals = qBound(0, decimals, scale);
    qint64 step = 1;
    for (int i = decimals; i < scale; ++i)
        step *= 10;
    // Whole numbers of the last kept decimal, halves away from zero; the
    // magnitude is kept unsigned so the 64-bit ends do not overflow.
    const bool negative = m_units < 0;
    quint64 magnitude = negative ? quint64(0) - quint64(m_units) : quint64(m_units);
    magnitude = magnitude / quint64(step) + (magnitude % quint64(step) * 2 >= quint64(step) ? 1 : 0);
    quint64 perOne = 1;
    for (int i = 0; i < decimals; ++i)
        perOne *= 10;
    QString text = QString::number(magnitude / perOne);
    if (decimals > 0)
        text += QLatin1Char('.')
                + QString::number(magnitude % perOne).rightJustified(decimals, QLatin1Char('0'));
    if (negative && magnitude != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

Fixed4 operator+(Fixed4 a, Fixed4 b)
{
    // Checked before adding: a sum past the range saturates.
    if (b.m_units > 0 ? a.m_units > maxUnits - b.m_units : a.m_units < minUnits - b.m_units)
        return Fixed4(b.m_units > 0 ? maxUnits : minUnits);
    return Fixed4(a.m_units + b.m_units);
}

Fixed4 operator-(Fixed4 a, Fixed4 b)
{
    if (b.m_units < 0 ? a.m_units > maxUnits + b.m_units : a.m_units < minUnits + b.m_units)
        return Fixed4(b.m_units < 0 ? maxUnits : minUnits);
    return Fixed4(a.m_units - b.m_units);
}

} // namespace tesvane::rules
