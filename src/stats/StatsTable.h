#pragma once

#include "StatsQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tesvane::stats {

// What a row of the table stands for.
enum class StatsRowKind {
    Group,    // one group of the result
    Subtotal, // a first-level group of a two-level table, after its rows
    Total,    // the last row
};

// The statistics as the window's table shows them and its exports write
// them: the group columns, 订单数, 根数, 材积 (4 decimals), 价值 (2
// decimals) and each group's share of the total 材积 in % (1 decimal);
// the last row is the total, "合计" in its first column. Figures are plain
// decimal texts ("3060.68"); groupedDigits makes them readable.
struct StatsTable
{
    QStringList titles;
    QList<QStringList> rows;
    QList<StatsRowKind> kinds; // one per row
    int groupColumns = 0; // at least 1: the total row needs its 合计 cell
};

// subtotals: the figures of each first-level group (one value each) of a
// two-level result; with them a "小计" row follows the rows of each such
// group. Rows of a first-level group without a subtotal get none.
StatsTable statsTable(const StatsResult &result, const QList<GroupField> &groups,
                      const QList<GroupRow> &subtotals = {});

// Titles and number formats of the figure columns after the group columns.
inline const QStringList figureTitles = {QStringLiteral("订单数"), QStringLiteral("根数"),
                                         QStringLiteral("材积"), QStringLiteral("价值"),
                                         QStringLiteral("占比(%)")};
// The figure columns (counted from the first figure column) that read with
// thousands separators: 材积 and 价值.
inline bool isGroupedFigure(int figureColumn)
{
    return figureColumn == 2 || figureColumn == 3;
}

// A plain decimal text with a comma between each three digits of its whole
// part: "1234567.5" -> "1,234,567.5", "-1234" -> "-1,234"; other texts as
// they are.
QString groupedDigits(const QString &decimal);

} // namespace tesvane::stats
