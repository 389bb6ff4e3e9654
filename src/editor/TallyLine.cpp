#include "TallyLine.h"

namespace tesvane::editor {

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
