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

StatsTable statsTable(const StatsResult &result, const QList<GroupField> &groups,
                      const QList<GroupRow> &subtotals)
{
    StatsTable table;
    table.groupColumns = qMax(1, int(groups.size()));
    for (GroupField field : groups)
        table.titles << title(field);
    if (groups.isEmpty())
        table.titles << QString();
    table.titles << figureTitles;
    const bool withSubtotals = groups.size() == 2 && !subtotals.isEmpty();
    auto subtotalAfter = [&](const QString &first) {
        for (const GroupRow &subtotal : subtotals) {
            if (subtotal.values.value(0) == first) {
                table.rows.append(QStringList{first, QStringLiteral("小计")}
                                  + figureTexts(subtotal.figures, result.total.volume));
                table.kinds.append(StatsRowKind::Subtotal);
                return;
            }
        }
    };
    for (qsizetype i = 0; i < result.rows.size(); ++i) {
        const GroupRow &row = result.rows[i];
        table.rows.append(row.values + figureTexts(row.figures, result.total.volume));
        table.kinds.append(StatsRowKind::Group);
        const bool lastOfGroup = i + 1 == result.rows.size()
                                 || result.rows[i + 1].values.value(0) != row.values.value(0);
        if (withSubtotals && lastOfGroup)
            subtotalAfter(row.values.value(0));
    }
    QStringList total{QStringLiteral("合计")};
    for (int i = 1; i < table.groupColumns; ++i)
        total << QString();
    table.rows.append(total + figureTexts(result.total, result.total.volume));
    table.kinds.append(StatsRowKind::Total);
    return table;
}

QString groupedDigits(const QString &decimal)
{
    qsizetype start = decimal.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype end = decimal.indexOf(QLatin1Char('.'));
    if (end < 0)
        end = decimal.size();
    for (qsizetype i = start; i < end; ++i) {
        if (!decimal[i].isDigit())
            return decimal;
    }
    QString result = decimal;
    for (qsizetype at = end - 3; at > start; at -= 3)
        result.insert(at, QLatin1Char(','));
    return result;
}

} // namespace tesvane::stats
