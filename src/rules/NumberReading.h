#pragma once

#include <QString>
#include <optional>

namespace tesvane::rules {

// Reads an entry text as a decimal number: "." is the decimal point; blanks
// around the number, a sign, an exponent and a missing integer part (".5")
// are allowed. Anything else (empty text, a prompt text, "1..2", "1,5",
// letters, inf, nan) is not a number and gives no value.
std::optional<double> readNumber(const QString &text);

} // namespace tesvane::rules
