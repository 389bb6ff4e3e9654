#pragma once

#include <QString>
#include <QVariant>

namespace tesvane::report {

// A printf-style display format "%W.Pf", read once per template rather than
// for every printed cell. Any other text (an empty one included) is no
// number format: values then print as given.
struct NumberFormat
{
    bool valid = false;
    int width = 0;    // W: the text is padded to at least this many characters
    int decimals = 0; // P
};

NumberFormat parseDisplayFormat(const QString &format);

// The text a memo prints for a value under its display format. A format
// "%W.Pf" prints a number with exactly P decimals, rounded half away from
// zero on the figure as typed (0.285 -> "0.29", see rules::figureText), padded to W
// characters. Without a format, or for a value that is not a number, the
// value prints as given; whole numbers print without decimals. A null or
// empty value prints nothing.
QString displayText(const QVariant &value, const NumberFormat &format);
QString displayText(const QVariant &value, const QString &format);

} // namespace tesvane::report
