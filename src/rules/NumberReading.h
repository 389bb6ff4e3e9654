#pragma once

#include <QString>
#include <optional>

namespace tesvane::rules {

// Reads an entry text as a decimal number: "." is the decimal point; blanks
// (as trimBlanks takes them) around the number, a sign, an exponent and a missing integer or fraction
// part (".5", "5.") are allowed. Anything else (empty text, a prompt text,
// "1..2", "1,5", letters, inf, nan, full-width digits, a number too large
// for a double, a text of more than 127 characters) is not a number and
// gives no value. The result does not depend on the process locale.
std::optional<double> readNumber(const QString &text);

// Removes leading and trailing blanks and control characters (all code
// points up to U+0020): what every entry check, the search and readNumber
// trim.
QString trimBlanks(const QString &text);

} // namespace tesvane::rules
