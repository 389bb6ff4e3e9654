#include "ScaleSupport.h"

#include "rules/Rounding.h"

#include <cmath>
#include <limits>

namespace tesvane::rules::scales::detail {

namespace {
constexpr qint64 perUnit = Fixed4::unitsPerOne;
}

std::optional<qint64> measuredUnits(double value, const QString &label, QString *error)
{
    if (std::isnan(value) || std::isinf(value)) {
        *error = label + QStringLiteral("不是有效的数。");
        return std::nullopt;
    }
    if (value <= 0) {
        *error = label + QStringLiteral("必须大于 0。");
        return std::nullopt;
    }
    if (value >= 1e6) {
        *error = label + QStringLiteral("过大。");
        return std::nullopt;
    }
    const qint64 units = Fixed4::fromNumber(value).units();
    if (units <= 0) {
        *error = label + QStringLiteral("必须大于 0。");
        return std::nullopt;
    }
    return units;
}

std::optional<MeasuredLog> measuredLog(double length, double across, const QString &acrossLabel,
                                       QString *error)
{
    const auto l = measuredUnits(length, QStringLiteral("长度"), error);
    if (!l)
        return std::nullopt;
    const auto a = measuredUnits(across, acrossLabel, error);
    if (!a)
        return std::nullopt;
    return MeasuredLog{*l, *a};
}

std::optional<UsLog> usLog(double length, double diameter, const QString &rule, qint64 minInches,
                           QString *error)
{
    const auto log = measuredLog(length, diameter, QStringLiteral("径级"), error);
    if (!log)
        return std::nullopt;
    const UsLog us{wholeFeetDown(log->length), wholeInchesHalvesDown(log->across)};
    if (us.inches < minInches) {
        *error = QStringLiteral("%1规则的径级不能小于 %2 英寸。").arg(rule).arg(minInches);
        return std::nullopt;
    }
    if (us.feet < 1) {
        *error = QStringLiteral("%1规则的长度不能小于 1 英尺。").arg(rule);
        return std::nullopt;
    }
    return us;
}

qint64 roundHalfUp(__int128 numerator, __int128 denominator)
{
    // Both non-negative: away from zero is up.
    return roundedQuotient(numerator, denominator);
}

ScaleVolume published(qint64 count, int decimals)
{
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    // A huge log in a board-foot rule comes past what ten-thousandths hold:
    // refused, as a total past it is, rather than wrapped to a wrong number.
    if (__int128(count) * step > std::numeric_limits<qint64>::max())
        return refused(QStringLiteral("总材积过大。"));
    ScaleVolume v;
    v.ok = true;
    v.volume = Fixed4::fromUnits(count * step);
    v.decimals = decimals;
    return v;
}

ScaleVolume refused(const QString &reason)
{
    ScaleVolume v;
    v.error = reason;
    return v;
}

qint64 wholeInchesHalvesDown(qint64 tenThousandths)
{
    const qint64 whole = tenThousandths / perUnit;
    return tenThousandths % perUnit > perUnit / 2 ? whole + 1 : whole;
}

qint64 wholeFeetDown(qint64 tenThousandths)
{
    return tenThousandths / perUnit;
}

} // namespace tesvane::rules::scales::detail
