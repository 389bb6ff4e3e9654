#pragma once

#include <QString>
#include <QtGlobal>
#include <string_view>

namespace tesvane::rules::detail {

// A finite number as decimal digits: value = ±0.digits × 10^point.
// The digits carry no leading and no trailing zeros; there are none for
// zero. A fixed buffer: this runs several times for every tally line.
struct DecimalDigits
{
    static constexpr int capacity = 24; // 19 digits of a 64-bit integer and a carry

    bool negative = false;
    char digits[capacity] = {};
    int count = 0;
    int point = 0;

    bool isZero() const { return count == 0; }
    std::string_view view() const { return {digits, static_cast<std::size_t>(count)}; }
};

// The decimal expansion of x taken to 18 significant digits (correctly
// rounded). x must be finite.
DecimalDigits expand18(long double x);

// The shortest decimal form that reads back as x (to_chars' round trip):
// the text a typed or stored figure was made from. x must be finite.
DecimalDigits expandShortest(double x);

// The exact decimal value of units / 10^scale.
DecimalDigits fromScaled(qint64 units, int scale);

// Rounds, halves away from zero, so that only the first `kept` significant
// digits remain (kept may be zero or negative: then the value either rounds
// up to one unit of that position or down to zero).
void roundToSignificant(DecimalDigits &d, int kept);

// Rounds, halves away from zero, to `decimals` places after the point.
inline void roundToDecimals(DecimalDigits &d, int decimals)
{
    roundToSignificant(d, d.point + decimals);
}

// Plain positional text: sign, integer digits, "." and the decimals only
// when there are any. Zero gives an empty text. With leadingZero a value
// below 1 gets "0" before the point.
QString positionalText(const DecimalDigits &d, bool leadingZero);

// Exactly `decimals` decimals, a leading zero below 1, a sign only when a
// non-zero digit remains: 0.4806, 576.70, 0.00.
QString paddedText(const DecimalDigits &d, int decimals);

// Up to 15 significant digits, no trailing zeros, "0" for zero, a leading
// zero below 1; exponent form ("1E15", "1.5E-5") only from 10^15 up and
// below 10^-4, where positional text would drown in zeros.
QString generalText(DecimalDigits d);

// Units of 10^-scale, or false when the value does not fit in 64 bits.
bool toScaled(const DecimalDigits &d, int scale, qint64 *units);

} // namespace tesvane::rules::detail
