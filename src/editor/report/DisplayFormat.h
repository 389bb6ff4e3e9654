#pragma once

#include <QString>
#include <QVariant>

namespace tesvane::report {

// The text a memo prints for a value under its display format. A format
// "%W.Pf" prints a number with exactly P decimals, rounded half away from
// zero on the number's shortest decimal form (0.285 -> "0.29"), padded to W
// characters. Without a format, or for a value that is not a number, the
// value prints as given; whole numbers print without decimals. A null or
// empty value prints nothing.
QString displayText(const QVariant &value, const QString &format);

// A number with exactly `decimals` decimals, rounded half away from zero.
QString fixedText(double value, int decimals);

} // namespace tesvane::report
