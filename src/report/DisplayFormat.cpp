#include "DisplayFormat.h"

#include "rules/NumberReading.h"
#include "rules/NumberText.h"

#include <QLocale>
#include <QRegularExpression>

namespace tesvane::report {

namespace {

QString plainText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        return QString::number(number, 'f', QLocale::FloatingPointShortest);
    }
    return value.toString();
}

} // namespace

NumberFormat parseDisplayFormat(const QString &format)
{
    static const QRegularExpression pattern(QStringLiteral("^%(\\d*)\\.(\\d+)f$"));
    const QRegularExpressionMatch match = pattern.match(format);
    NumberFormat parsed;
    if (!match.hasMatch())
        return parsed;
    parsed.valid = true;
    parsed.width = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
    parsed.decimals = match.captured(2).toInt();
    return parsed;
}

QString displayText(const QVariant &value, const NumberFormat &format)
{
    if (value.isNull())
        return {};
    const QString given = plainText(value).trimmed();
    if (given.isEmpty() || !format.valid)
        return given;
    const auto number = rules::readNumber(given);
    if (!number)
        return given;
    return rules::figureText(*number, format.decimals).rightJustified(format.width, QLatin1Char(' '));
}

QString displayText(const QVariant &value, const QString &format)
{
    return displayText(value, parseDisplayFormat(format));
}

} // namespace tesvane::report
