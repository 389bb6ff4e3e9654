#include "StatsTable.h"

#include "StatsText.h"

namespace tesvane::stats {

namespace {

QStringList figureTexts(const Figures &figures, rules::Fixed4 totalVolume)
{
    return {QString::number(figures.orders), QString::number(figures.pieces),
            volumeText(figures.volume), valueText(figures.value),
            shareText(figures.volume, totalVolume)};
}

} // namespace

StatsTable statsTable(const StatsResult &result, const QList<GroupField> &groups)
{
    StatsTable table;
    table.groupColumns = qMax(1, int(groups.size()));
    for (GroupField field : groups)
        table.titles << title(field);
    if (groups.isEmpty())
        table.titles << QString();
    table.titles << figureTitles;
    for (const GroupRow &row : result.rows)
        table.rows.append(row.values + figureTexts(row.figures, result.total.volume));
    QStringList total{QStringLiteral("合计")};
    for (int i = 1; i < table.groupColumns; ++i)
        total << QString();
    table.rows.append(total + figureTexts(result.total, result.total.volume));
    return table;
}

} // namespace tesvane::stats
