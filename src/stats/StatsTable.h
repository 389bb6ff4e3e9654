#pragma once

#include "StatsQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tesvane::stats {

// The statistics as the window's table shows them and its exports write
// them: the group columns, 订单数, 根数, 材积 (4 decimals), 价值 (2
// decimals) and each group's share of the total 材积 in % (1 decimal);
// the last row is the total, "合计" in its first column.
struct StatsTable
{
    QStringList titles;
    QList<QStringList> rows;
    int groupColumns = 0; // at least 1: the total row needs its 合计 cell
};

StatsTable statsTable(const StatsResult &result, const QList<GroupField> &groups);

// Titles and number formats of the figure columns after the group columns.
inline const QStringList figureTitles = {QStringLiteral("订单数"), QStringLiteral("根数"),
                                         QStringLiteral("材积"), QStringLiteral("价值"),
                                         QStringLiteral("占比(%)")};

} // namespace tesvane::stats
