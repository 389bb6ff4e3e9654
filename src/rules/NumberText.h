#pragma once

#include "Rounding.h"

#include <QString>

namespace tesvane::rules {

// k-decimal text ("#.####", "#.##", "#.#"): x rounded to k places, halves
// away from zero, the half decided on x's decimal expansion to 18
// significant digits. Zero (after rounding) gives an empty text; otherwise
// an optional "-", the integer digits without leading zeros (none at all
// below 1: ".5"), and "." with the decimals only when non-zero ones remain.
// No thousands separator. A non-finite x gives an empty text. A typed or
// stored figure (HalfOf::Typed) has its half decided on the text it was
// made from instead.
QString decimalText(double x, int decimals, HalfOf half = HalfOf::Computed);
QString fourDecimalText(double x);
QString twoDecimalText(double x);
QString oneDecimalText(double x);

// The same text made from an extended-precision intermediate result, so
// that the half is decided before the value is narrowed to double.
QString extendedDecimalText(long double x, int decimals);

// A typed or stored figure as printed: exactly `decimals` decimals, rounded
// halves away from zero on the text it was made from (0.285 gives 0.29), a
// leading zero below 1, no thousands separator, a sign only when a non-zero
// digit remains.
QString figureText(double x, int decimals);

// General text of sums and of the advanced diameter: up to 15 significant
// digits, no trailing zeros, "0." before values below 1 (0.7066), "0" for
// zero; exponent form ("1E15", "1.5E-5") only from 10^15 up and below
// 10^-4. A non-finite x
// gives an empty text.
QString generalText(double x);

} // namespace tesvane::rules
