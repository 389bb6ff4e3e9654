#include "NumberText.h"

#include "DecimalDigits.h"
#include "Rounding.h"

#include <cmath>

namespace tesvane::rules {

QString extendedDecimalText(long double x, int decimals)
{
    return detail::positionalText(roundedDigits(x, decimals, HalfOf::Computed), false);
}

QString decimalText(double x, int decimals, HalfOf half)
{
    return detail::positionalText(roundedDigits(x, decimals, half), false);
}

QString figureText(double x, int decimals)
{
    if (!std::isfinite(x))
        return QString::number(x);
    return detail::paddedText(roundedDigits(x, decimals, HalfOf::Typed), decimals);
}

QString fourDecimalText(double x)
{
    return decimalText(x, 4);
}

QString twoDecimalText(double x)
{
    return decimalText(x, 2);
}

QString oneDecimalText(double x)
{
    return decimalText(x, 1);
}

QString generalText(double x)
{
    if (!std::isfinite(x))
        return QString();
    return detail::generalText(detail::expand18(x));
}

} // namespace tesvane::rules
