#include "LogRule.h"

#include "NumberReading.h"
#include "NumberText.h"
#include "RuleInput.h"


namespace tesvane::rules {

namespace {

// Intermediate results are carried in extended precision; the ones the
// tables define as stored values are narrowed to double where they arise.
using Extended = long double;

bool withinStandardLengths(double length)
{
    return !(length < 2 || length > 10);
}

Extended longOrShortLogVolume(Extended L, Extended D)
{
    const Extended diameterAtMiddle = D + 0.5L * L;
    return 0.8L * L * (diameterAtMiddle * diameterAtMiddle) / 10000;
}

Extended smallDiameterVolume(Extended L, Extended D)
{
    const double a = static_cast<double>(0.7854L * L);
    const double b = static_cast<double>(0.45L * L);
    return (D + b + 0.2L) * a * (D + b + 0.2L) / 10000;
}

Extended largeDiameterVolume(Extended L, Extended D)
{
    const double B = static_cast<double>(D + 0.5L * L + 0.005L * L * L
                                         + 0.000125L * L * (14 - L) * (14 - L) * (D - 10));
    const double B2 = static_cast<double>(static_cast<Extended>(B) * B);
    return 0.7854L * L * B2 / 10000;
}

enum class ValueOrder { PriceTimesVolume, CountTimesPriceTimesPiece };

RuleResult run(const QString &lengthText, const QString &diameterText, const QString &countText,
               const QString &priceText, ValueOrder order)
{
    RuleResult result;
    const auto length = detail::readInput(lengthText, QStringLiteral("长度"), &result.error);
    if (!length)
        return result;
    const auto diameter = detail::readInput(diameterText, QStringLiteral("径级"), &result.error);
    if (!diameter)
        return result;

    const Extended piece = logPieceVolume(*length, *diameter);
    if (detail::tooLarge(piece)) {
        result.error = detail::tooLargeMessage();
        return result;
    }
    result.pieceVolumeText = extendedDecimalText(piece, 4);
    // The count applies to the single-piece volume as stored: its text read back.
    const auto storedPiece = readNumber(result.pieceVolumeText);
    if (!storedPiece) {
        result.pieceVolumeText.clear();
        result.error = withinStandardLengths(*length) && *diameter < 4
                           ? QStringLiteral("长 2 至 10 米的原木径级不能小于 4 厘米，无法计算材积。")
                           : QStringLiteral("单根材积不足 0.0001 立方米，无法计算材积。");
        return result;
    }

    const auto count = detail::readInput(countText, QStringLiteral("根数"), &result.error);
    if (!count)
        return result;
    const double volume = static_cast<double>(static_cast<Extended>(*count) * *storedPiece);
    if (detail::tooLarge(volume)) {
        result.error = detail::tooLargeMessage();
        return result;
    }
    result.volumeText = fourDecimalText(volume);
    if (result.volumeText.startsWith(QLatin1Char('.')))
        result.volumeText.prepend(QLatin1Char('0'));

    const auto price = detail::readInput(priceText, QStringLiteral("单价"), &result.error);
    if (!price)
        return result;
    const Extended value = order == ValueOrder::PriceTimesVolume
                               ? static_cast<Extended>(*price) * volume
                               : static_cast<Extended>(*count) * *price * *storedPiece;
    if (detail::tooLarge(value)) {
        result.error = detail::tooLargeMessage();
        return result;
    }
    result.valueText = extendedDecimalText(value, 2);
    result.error.clear();
    result.ok = true;
    return result;
}

} // namespace

long double logPieceVolume(double length, double diameter)
{
    const Extended L = length;
    const Extended D = diameter;
    if (!withinStandardLengths(length))
        return longOrShortLogVolume(L, D);
    if (diameter >= 4 && diameter <= 12)
        return smallDiameterVolume(L, D);
    if (diameter > 12)
        return largeDiameterVolume(L, D);
    return 0;
}

RuleResult logRule(const QString &length, const QString &diameter, const QString &count,
                   const QString &price)
{
    return run(length, diameter, count, price, ValueOrder::PriceTimesVolume);
}

RuleResult logRuleForChange(const QString &length, const QString &diameter,
                            const QString &count, const QString &price)
{
    return run(length, diameter, count, price, ValueOrder::CountTimesPriceTimesPiece);
}

} // namespace tesvane::rules
