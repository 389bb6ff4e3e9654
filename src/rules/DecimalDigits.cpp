#include "DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tesvane::rules::detail {

namespace {

void stripTrailingZeros(DecimalDigits &d)
{
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    if (d.count == 0) {
        d.negative = false;
        d.point = 0;
    }
}

// Reads to_chars' scientific form "-d.ddde+XX" (the "C" format in every locale).
DecimalDigits fromScientific(const char *p, const char *end)
{
    DecimalDigits d;
    if (p < end && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && d.count < DecimalDigits::capacity)
            d.digits[d.count++] = *p;
    }
    int exponent = 0;
    if (p < end) {
        ++p;
        if (p < end && *p == '+')
            ++p;
        std::from_chars(p, end, exponent);
    }
    d.point = exponent + 1;
    stripTrailingZeros(d);
    return d;
}

} // namespace

DecimalDigits expand18(long double x)
{
    if (x == 0)
        return DecimalDigits();
    char buffer[64];
    std::to_chars_result result;
    const double narrow = static_cast<double>(x);
    // Most values are doubles already; their digits come much faster.
    if (static_cast<long double>(narrow) == x)
        result = std::to_chars(buffer, buffer + sizeof buffer, narrow, std::chars_format::scientific, 17);
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 17);
    return fromScientific(buffer, result.ptr);
}

DecimalDigits expandShortest(double x)
{
    if (x == 0)
        return DecimalDigits();
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
    return fromScientific(buffer, result.ptr);
}

DecimalDigits fromScaled(qint64 units, int scale)
{
    DecimalDigits d;
    if (units == 0)
        return d;
    d.negative = units < 0;
    // Through unsigned so that the most negative value keeps its magnitude.
    const quint64 magnitude = d.negative ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    const auto result = std::to_chars(d.digits, d.digits + DecimalDigits::capacity, magnitude);
    d.count = static_cast<int>(result.ptr - d.digits);
    d.point = d.count - scale;
    stripTrailingZeros(d);
    return d;
}

void roundToSignificant(DecimalDigits &d, int kept)
{
    if (d.isZero() || kept >= d.count)
        return;
    if (kept < 0) {
        d = DecimalDigits();
        return;
    }
    const bool up = d.digits[kept] >= '5';
    d.count = kept;
    if (up) {
        int i = kept - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // Carried out of the first digit (999 -> 1000, or nothing kept):
            // the digits are all zeros now, so "1" alone is the value.
            d.digits[0] = '1';
            d.count = 1;
            ++d.point;
        }
    }
    stripTrailingZeros(d);
}

QString positionalText(const DecimalDigits &d, bool leadingZero)
{
    if (d.isZero())
        return QString();
    const std::string_view digits = d.view();
    const int length = d.count;
    std::string text;
    text.reserve(length + 8 + std::abs(d.point));
    if (d.negative)
        text.push_back('-');
    if (d.point > 0) {
        text.append(digits.substr(0, std::min(d.point, length)));
        if (d.point > length)
            text.append(d.point - length, '0');
    } else if (leadingZero) {
        text.push_back('0');
    }
    if (d.point < length) {
        text.push_back('.');
        if (d.point < 0)
            text.append(-d.point, '0');
        text.append(digits.substr(std::max(d.point, 0)));
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString paddedText(const DecimalDigits &d, int decimals)
{
    QString text = d.isZero() ? QStringLiteral("0") : positionalText(d, true);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype present = point < 0 ? 0 : text.size() - point - 1;
    if (decimals > 0 && point < 0)
        text += QLatin1Char('.');
    if (decimals > present)
        text += QString(decimals - present, QLatin1Char('0'));
    return text;
}

QString generalText(DecimalDigits d)
{
    roundToSignificant(d, 15);
    if (d.isZero())
        return QStringLiteral("0");
    if (d.point >= -3 && d.point <= 15)
        return positionalText(d, true);
    DecimalDigits mantissa = d;
    mantissa.point = 1;
    return positionalText(mantissa, true) + QLatin1Char('E') + QString::number(d.point - 1);
}

bool toScaled(const DecimalDigits &d, int scale, qint64 *units)
{
    quint64 magnitude = 0;
    const int places = d.point + scale; // digits that stand before the scaled point
    if (places > 19)
        return false;
    for (int i = 0; i < places; ++i) {
        const unsigned digit = i < d.count ? static_cast<unsigned>(d.digits[i] - '0') : 0u;
        if (magnitude > (std::numeric_limits<quint64>::max() - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    const quint64 limit = static_cast<quint64>(std::numeric_limits<qint64>::max());
    if (magnitude > limit)
        return false;
    *units = d.negative ? -static_cast<qint64>(magnitude) : static_cast<qint64>(magnitude);
    return true;
}

} // namespace tesvane::rules::detail
