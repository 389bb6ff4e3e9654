#include "TallyLine.h"

#include "data/Sql.h"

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
        data::NumberColumn kind;
        QVariant &target;
    } fields[] = {
        {texts.length, data::NumberColumn::Real, line.length},
        {texts.diameter, data::NumberColumn::Integer, line.diameter},
        {texts.height, data::NumberColumn::Integer, line.height},
        {texts.pieces, data::NumberColumn::Integer, line.pieces},
        {texts.volume, data::NumberColumn::Real, line.volume},
        {texts.unitPrice, data::NumberColumn::Currency, line.unitPrice},
        {texts.value, data::NumberColumn::Currency, line.value},
    };
    for (const auto &field : fields) {
        const auto value = data::columnValue(field.text, field.kind, error);
        if (!value)
            return std::nullopt;
        field.target = *value;
    }
    return line;
}

} // namespace tesvane::editor
