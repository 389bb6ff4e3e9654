#include "RuleInput.h"

#include "NumberReading.h"

#include <cmath>

namespace tesvane::rules::detail {

std::optional<double> readInput(const QString &text, const QString &label, QString *error)
{
    auto number = readNumber(text);
    if (!number) {
        *error = text.trimmed().isEmpty()
                     ? QStringLiteral("%1为空，不是有效的数字。").arg(label)
                     : QStringLiteral("%1“%2”不是有效的数字。").arg(label, text);
    }
    return number;
}

bool tooLarge(long double result)
{
    return !(std::fabs(result) < 1e12L);
}

QString tooLargeMessage()
{
    return QStringLiteral("数值太大，无法计算。");
}

} // namespace tesvane::rules::detail
