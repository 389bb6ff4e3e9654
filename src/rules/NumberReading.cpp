#include "NumberReading.h"

#include <charconv>
#include <cmath>

namespace tesvane::rules {

namespace {

bool isBlank(char16_t c)
{
    return c <= u' ';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString trimBlanks(const QString &text)
{
    const char16_t *begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = begin + text.size();
    const char16_t *p = begin;
    while (p < end && isBlank(*p))
        ++p;
    while (end > p && isBlank(end[-1]))
        --end;
    return text.mid(p - begin, end - p);
}

std::optional<double> readNumber(const QString &text)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = p + text.size();
    while (p < end && isBlank(*p))
        ++p;
    while (end > p && isBlank(end[-1]))
        --end;

    // Checked by hand rather than by a pattern: this runs for every field of
    // every line, and the accepted form is small. Only ASCII passes, so the
    // copy below is exact.
    char buffer[128];
    int length = 0;
    const auto take = [&](char16_t c) {
        if (length >= static_cast<int>(sizeof buffer))
            return false;
        buffer[length++] = static_cast<char>(c);
        return true;
    };

    if (p < end && (*p == u'+' || *p == u'-')) {
        // from_chars takes no "+": leave it out.
        if (*p == u'-')
            take(*p);
        ++p;
    }
    int mantissaDigits = 0;
    for (; p < end && isDigit(*p); ++p, ++mantissaDigits) {
        if (!take(*p))
            return std::nullopt;
    }
    if (p < end && *p == u'.') {
        take(*p);
        for (++p; p < end && isDigit(*p); ++p, ++mantissaDigits) {
            if (!take(*p))
                return std::nullopt;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (p < end && (*p == u'e' || *p == u'E')) {
        take(u'e');
        ++p;
        if (p < end && (*p == u'+' || *p == u'-')) {
            if (!take(*p))
                return std::nullopt;
            ++p;
        }
        int exponentDigits = 0;
        for (; p < end && isDigit(*p); ++p, ++exponentDigits) {
            if (!take(*p))
                return std::nullopt;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (p != end)
        return std::nullopt;

    // from_chars reads the "C" format in every locale.
    double value = 0;
    const auto result = std::from_chars(buffer, buffer + length, value);
    if (result.ec != std::errc() || result.ptr != buffer + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace tesvane::rules
