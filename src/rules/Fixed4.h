#pragma once

#include "Rounding.h"

#include <QString>
#include <QtGlobal>
#include <compare>
#include <limits>
#include <optional>

namespace tesvane::rules {

// A volume or money amount held exactly as a whole number of
// ten-thousandths, so that sums of four-decimal texts carry no binary
// rounding noise (0.4806 + 0.226 is exactly 0.7066). Sums saturate at the
// ends of the 64-bit range instead of wrapping.
class Fixed4
{
public:
    static constexpr int places = 4;
    static constexpr qint64 unitsPerOne = 10000;

    constexpr Fixed4() = default;
    static constexpr Fixed4 fromUnits(qint64 units) { return Fixed4(units); }

    // x rounded to four decimals, halves away from zero (decided on the
    // decimal expansion to 18 significant digits, as the number texts are).
    // A value outside the representable range saturates; a non-finite one
    // gives 0. Use representable() first where that matters.
    static Fixed4 fromNumber(double x)
    {
        // roundedUnits' two halves called apart: merging their results into
        // one optional costs a comparison of many logs a third of its time.
        if (const auto units = detail::unitsFarFromHalf(x, places))
            return Fixed4(*units);
        return fromNumberNearHalf(x);
    }
    static bool representable(double x)
    {
        return roundedUnits(x, places, HalfOf::Computed).has_value();
    }

    // An entry or column text: empty (or blank) reads as 0; a text that is
    // not a number, or too large to hold, gives no value.
    static std::optional<Fixed4> fromText(const QString &text);

    qint64 units() const { return m_units; }
    double toDouble() const;

    // Up to 15 significant digits, no trailing zeros, a leading zero below
    // 1, "0" for zero: 0.7066, 780.12.
    QString generalText() const;

    // Exactly `decimals` (0 to 4) decimals, rounded half away from zero, a
    // leading zero below 1 and no thousands separator: 0.4806, 576.72.
    QString fixedText(int decimals) const;

    // Past the range a sum saturates.
    friend Fixed4 operator+(Fixed4 a, Fixed4 b)
    {
        qint64 sum = 0;
        if (__builtin_add_overflow(a.m_units, b.m_units, &sum))
            return Fixed4(b.m_units > 0 ? maxUnits : minUnits);
        return Fixed4(sum);
    }
    friend Fixed4 operator-(Fixed4 a, Fixed4 b)
    {
        qint64 difference = 0;
        if (__builtin_sub_overflow(a.m_units, b.m_units, &difference))
            return Fixed4(b.m_units < 0 ? maxUnits : minUnits);
        return Fixed4(difference);
    }
    // n whole times the amount (pieces times one log's volume), saturating.
    Fixed4 times(qint64 n) const
    {
        qint64 product = 0;
        if (__builtin_mul_overflow(m_units, n, &product))
            return Fixed4((m_units < 0) != (n < 0) ? minUnits : maxUnits);
        return Fixed4(product);
    }
    Fixed4 &operator+=(Fixed4 other) { return *this = *this + other; }
    Fixed4 &operator-=(Fixed4 other) { return *this = *this - other; }
    friend constexpr bool operator==(Fixed4, Fixed4) = default;
    friend constexpr auto operator<=>(Fixed4, Fixed4) = default;

private:
    static constexpr qint64 maxUnits = std::numeric_limits<qint64>::max();
    static constexpr qint64 minUnits = std::numeric_limits<qint64>::min();

    constexpr explicit Fixed4(qint64 units) : m_units(units) {}
    static Fixed4 fromNumberNearHalf(double x);
    qint64 m_units = 0;
};

} // namespace tesvane::rules
