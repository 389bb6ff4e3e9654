#include "DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tesvane::rules::detail {

namespace {

void stripTrailingZeros(DecimalDigits &d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.negative = false;
        d.point = 0;
    }
}

} // namespace

DecimalDigits expand18(long double x)
{
    DecimalDigits d;
    if (x == 0)
        return d;
    // to_chars always writes the "C" format, whatever locale the program runs in.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x,
                                      std::chars_format::scientific, 17);
    const char *p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    }
    int exponent = 0;
    if (p < result.ptr) {
        ++p;
        if (*p == '+')
            ++p;
        std::from_chars(p, result.ptr, exponent);
    }
    d.point = exponent + 1;
    stripTrailingZeros(d);
    return d;
}

DecimalDigits fromScaled(qint64 units, int scale)
{
    DecimalDigits d;
    if (units == 0)
        return d;
    d.negative = units < 0;
    // Through unsigned so that the most negative value keeps its magnitude.
    quint64 magnitude = d.negative ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    d.digits.assign(buffer, result.ptr);
    d.point = static_cast<int>(d.digits.size()) - scale;
    stripTrailingZeros(d);
    return d;
}

void roundToSignificant(DecimalDigits &d, int kept)
{
    if (d.isZero() || kept >= static_cast<int>(d.digits.size()))
        return;
    if (kept < 0) {
        d = DecimalDigits();
        return;
    }
    const bool up = d.digits[kept] >= '5';
    d.digits.resize(kept);
    if (up) {
        int i = kept - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // Carried out of the first digit (999 -> 1000, or nothing kept).
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    stripTrailingZeros(d);
}

QString positionalText(const DecimalDigits &d, bool leadingZero)
{
    if (d.isZero())
        return QString();
    const int length = static_cast<int>(d.digits.size());
    std::string text;
    text.reserve(length + 8 + std::abs(d.point));
    if (d.negative)
        text.push_back('-');
    if (d.point > 0) {
        text.append(d.digits, 0, std::min(d.point, length));
        if (d.point > length)
            text.append(d.point - length, '0');
    } else if (leadingZero) {
        text.push_back('0');
    }
    if (d.point < length) {
        text.push_back('.');
        if (d.point < 0)
            text.append(-d.point, '0');
        text.append(d.digits, std::max(d.point, 0), std::string::npos);
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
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
    const int length = static_cast<int>(d.digits.size());
    const int places = d.point + scale; // digits that stand before the scaled point
    if (places > 19)
        return false;
    for (int i = 0; i < places; ++i) {
        const unsigned digit = i < length ? static_cast<unsigned>(d.digits[i] - '0') : 0u;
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
