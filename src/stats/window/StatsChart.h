#pragma once

#include "stats/StatsQuery.h"

#include <QChart>
#include <QDate>
#include <QString>

namespace tesvane::stats {

// What the chart draws per group.
enum class ChartMeasure { Volume, Value };

// Fills the chart with one figure per group: bars, or a line over time
// when the groups are months. The value axis has round ticks and
// thousands separators; a bar's value shows on it while it fits the bar.
// The month line has a point for every month from `from` to `to` (the
// result's first and last month where a bound is null), months without
// orders at 0, and as many month labels as can be read. Labels use the
// program's Chinese font.
void fillChart(QChart *chart, const StatsResult &result, const QList<GroupField> &groups,
               ChartMeasure measure, QDate from = {}, QDate to = {});

// The category label of a group row: its values joined by " / ".
QString groupLabel(const GroupRow &row);

} // namespace tesvane::stats
