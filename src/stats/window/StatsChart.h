#pragma once

#include "stats/StatsQuery.h"

#include <QChart>
#include <QString>

namespace tesvane::stats {

// What the chart draws per group.
enum class ChartMeasure { Volume, Value };

// Fills the chart with one figure per group: bars, or a line over time
// when the groups are months. Labels use the program's Chinese font.
void fillChart(QChart *chart, const StatsResult &result, const QList<GroupField> &groups,
               ChartMeasure measure);

// The category label of a group row: its values joined by " / ".
QString groupLabel(const GroupRow &row);

} // namespace tesvane::stats
