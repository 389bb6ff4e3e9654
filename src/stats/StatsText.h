#pragma once

#include "StatsQuery.h"

#include <QString>

namespace tesvane::stats {

// 材积 with exactly four decimals and 价值 with exactly two: 0.4806, 576.72.
QString volumeText(rules::Fixed4 volume);
QString valueText(rules::Fixed4 value);

// The statistics as tab-separated lines: a header naming the group fields
// (command-line names) and orders, pieces, volume, value; one line per
// group; then the total line, whose first column is "total" (the other
// group columns stay empty). Tabs and line breaks inside stored texts
// become blanks, so every line keeps its columns.
QString tabSeparated(const StatsResult &result, const QList<GroupField> &groups);

} // namespace tesvane::stats
