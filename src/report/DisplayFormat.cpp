#include "DisplayFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace tesvane::report {

namespace {

// Adds one to a string of decimal digits, carrying to the left.
QString incremented(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

QString plainText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        return QString::number(number, 'f', QLocale::FloatingPointShortest);
    }
    return value.toString();
}

} // namespace

QString fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // The shortest decimal form is what was typed and stored (0.285, not
    // 0.28499999999999998); rounding that avoids binary surprises.
    QString text = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (fraction.size() > decimals) {
        const bool up = fraction[decimals] >= QLatin1Char('5');
        QString kept = whole + fraction.left(decimals);
        if (up)
            kept = incremented(kept);
        whole = kept.left(kept.size() - decimals);
        fraction = kept.right(decimals);
    } else {
        fraction = fraction.leftJustified(decimals, QLatin1Char('0'));
    }
    QString result = decimals > 0 ? whole + QLatin1Char('.') + fraction : whole;
    const bool zero = std::none_of(result.cbegin(), result.cend(), [](QChar c) {
        return c >= QLatin1Char('1') && c <= QLatin1Char('9');
    });
    if (value < 0 && !zero)
        result.prepend(QLatin1Char('-'));
    return result;
}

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
    bool isNumber = false;
    const double number = given.toDouble(&isNumber);
    if (!isNumber)
        return given;
    return fixedText(number, format.decimals).rightJustified(format.width, QLatin1Char(' '));
}

QString displayText(const QVariant &value, const QString &format)
{
    return displayText(value, parseDisplayFormat(format));
}

} // namespace tesvane::report
