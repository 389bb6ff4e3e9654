#include "SawnRule.h"

#include "NumberText.h"
#include "RuleInput.h"


namespace tesvane::rules {

RuleResult sawnRule(const QString &lengthText, const QString &widthText,
                    const QString &heightText, const QString &countText,
                    const QString &priceText)
{
    using Extended = long double;
    RuleResult result;
    const auto length = detail::readInput(lengthText, QStringLiteral("长度"), &result.error);
    if (!length)
        return result;
    const auto width = detail::readInput(widthText, QStringLiteral("宽度"), &result.error);
    if (!width)
        return result;
    const auto height = detail::readInput(heightText, QStringLiteral("高度"), &result.error);
    if (!height)
        return result;
    const auto count = detail::readInput(countText, QStringLiteral("根数"), &result.error);
    if (!count)
        return result;

    // Centimetres become metres as they are read, each stored as a double.
    const double widthInMetres = *width / 100;
    const double heightInMetres = *height / 100;
    const double volume = static_cast<double>(
        static_cast<Extended>(*count)
        * (static_cast<Extended>(*length) * widthInMetres * heightInMetres));

    const auto price = detail::readInput(priceText, QStringLiteral("单价"), &result.error);
    if (!price)
        return result;
    const Extended value = static_cast<Extended>(*price) * volume;
    if (detail::tooLarge(volume) || detail::tooLarge(value)) {
        result.error = detail::tooLargeMessage();
        return result;
    }
    result.volumeText = fourDecimalText(volume);
    result.valueText = extendedDecimalText(value, 2);
    result.error.clear();
    result.ok = true;
    return result;
}

} // namespace tesvane::rules
