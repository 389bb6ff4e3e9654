#include "TallyLine.h"

#include "data/Sql.h"
#include "rules/NumberReading.h"

#include <cmath>
#include <limits>

namespace tesvane::editor {

std::optional<QVariant> columnValue(const QString &text, ValueKind kind, QString *error)
{
    const QString trimmed = data::trimBlanks(text);
    if (trimmed.isEmpty())
        return QVariant();
    const auto number = rules::readNumber(trimmed);
    if (!number) {
        if (error)
            *error = QStringLiteral("“%1”不是有效的数字。").arg(text);
        return std::nullopt;
    }
    switch (kind) {
    case ValueKind::Real:
        return QVariant(*number);
    case ValueKind::Integer:
        if (*number != std::floor(*number) || *number < std::numeric_limits<qint32>::min()
            || *number > std::numeric_limits<qint32>::max()) {
            if (error)
                *error = QStringLiteral("“%1”不是有效的整数。").arg(text);
            return std::nullopt;
        }
        return QVariant(static_cast<qlonglong>(*number));
    case ValueKind::Currency:
        return QVariant(std::round(*number * 10000.0) / 10000.0);
    }
    return std::nullopt;
}

std::optional<TallyLine> lineFromTexts(const QString &orderNumber, const LineTexts &texts,
                                       QString *error)
{
    TallyLine line;
    line.orderNumber = orderNumber;
    line.species = texts.species;
    const struct
    {
        const QString &text;
        ValueKind kind;
        QVariant &target;
    } fields[] = {
        {texts.length, ValueKind::Real, line.length},
        {texts.diameter, ValueKind::Integer, line.diameter},
        {texts.height, ValueKind::Integer, line.height},
        {texts.pieces, ValueKind::Integer, line.pieces},
        {texts.volume, ValueKind::Real, line.volume},
        {texts.unitPrice, ValueKind::Currency, line.unitPrice},
        {texts.value, ValueKind::Currency, line.value},
    };
    for (const auto &field : fields) {
        const auto value = columnValue(field.text, field.kind, error);
        if (!value)
            return std::nullopt;
        field.target = *value;
    }
    return line;
}

} // namespace tesvane::editor
