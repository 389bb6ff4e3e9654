#include "NumberText.h"

#include "DecimalDigits.h"

#include <cmath>

namespace tesvane::rules {

QString extendedDecimalText(long double x, int decimals)
{
    if (!std::isfinite(x))
        return QString();
    detail::DecimalDigits d = detail::expand18(x);
    detail::roundToDecimals(d, decimals);
    return detail::positionalText(d, false);
}

QString decimalText(double x, int decimals)
{
    return extendedDecimalText(x, decimals);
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
