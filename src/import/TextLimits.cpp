#include "TextLimits.h"

#include "data/Names.h"
#include "data/SqlDialect.h"

#include <algorithm>

namespace tesvane::import {

namespace {

QString tooLong(const QString &name, const QString &text, int limit)
{
    return QStringLiteral("%1“%2…”有 %3 个字，数据库中最多存 %4 个字")
        .arg(name, text.left(20))
        .arg(text.size())
        .arg(limit);
}

} // namespace

void refuseLongRowTexts(QSqlDatabase db, PackingList *list)
{
    const int limit = data::SqlDialect(db).textLimit(data::names::shortTextChars);
    if (limit <= 0)
        return;
    const int speciesColumn = list->map.column(Field::Species);
    const int bundleColumn = list->map.column(Field::Bundle);
    QList<ImportedRow> kept;
    kept.reserve(list->rows.size());
    bool refused = false;
    for (const ImportedRow &row : std::as_const(list->rows)) {
        QStringList reasons;
        if (row.species.size() > limit)
            reasons << tooLong(QStringLiteral("材种"), row.species, limit);
        if (row.bundle.size() > limit)
            reasons << tooLong(QStringLiteral("捆号"), row.bundle, limit);
        if (reasons.isEmpty()) {
            kept.append(row);
            continue;
        }
        refused = true;
        const int column = row.species.size() > limit ? speciesColumn : bundleColumn;
        list->problemCount += 1;
        if (list->problems.size() < listedProblems)
            list->problems << QStringLiteral("第 %1 行（列 %2）：%3")
                                  .arg(row.sheetRow)
                                  .arg(columnLetter(column), reasons.join(QStringLiteral("；")));
        list->badRows.append(row.sheetRow);
    }
    if (refused) {
        std::sort(list->badRows.begin(), list->badRows.end());
        list->rows = std::move(kept);
    }
}

QString longHeaderTexts(QSqlDatabase db, const ImportHeader &header, const QString &orderSpecies)
{
    const data::SqlDialect dialect(db);
    const int shortLimit = dialect.textLimit(data::names::shortTextChars);
    const int longLimit = dialect.textLimit(data::names::longTextChars);
    if (shortLimit <= 0)
        return {};
    QStringList problems;
    if (header.customer.trimmed().size() > longLimit)
        problems << tooLong(QStringLiteral("客户名称"), header.customer.trimmed(), longLimit);
    if (header.handler.trimmed().size() > longLimit)
        problems << tooLong(QStringLiteral("经手人"), header.handler.trimmed(), longLimit);
    // The order's species goes into every line that has none of its own.
    if (orderSpecies.size() > shortLimit)
        problems << tooLong(QStringLiteral("材种"), orderSpecies, shortLimit);
    if (header.supplierScale.size() > shortLimit)
        problems << tooLong(QStringLiteral("来货检尺法"), header.supplierScale, shortLimit);
    return problems.join(u'\n');
}

} // namespace tesvane::import
