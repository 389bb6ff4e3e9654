#pragma once

#include <QString>
#include <optional>

namespace tesvane::rules::detail {

// Reads one rule input. On failure *error names the input and the text.
std::optional<double> readInput(const QString &text, const QString &label, QString *error);

// Results from 10^12 up are refused: no tally line holds a trillion cubic
// metres or yuan, and within this bound every text reads back as a number
// and thousands of lines still sum exactly.
bool tooLarge(long double result);
QString tooLargeMessage();

} // namespace tesvane::rules::detail
