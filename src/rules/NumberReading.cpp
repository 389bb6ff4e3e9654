#include "NumberReading.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

namespace tesvane::rules {

std::optional<double> readNumber(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?\\s*$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    // The pattern admits ASCII only, so the C library reads it the same in
    // every locale that uses "." (the program never sets another numeric locale).
    const QByteArray ascii = text.trimmed().toLatin1();
    char *end = nullptr;
    const double value = std::strtod(ascii.constData(), &end);
    if (end != ascii.constData() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace tesvane::rules
