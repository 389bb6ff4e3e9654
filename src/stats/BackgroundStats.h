#pragma once

#include "StatsQuery.h"

#include <QFuture>
#include <QString>

namespace tesvane::stats {

struct StatsOutcome
{
    StatsResult result;
    // With two grouping levels: the figures of each first-level group, with
    // its orders counted once however many second-level groups they reach.
    QList<GroupRow> subtotals;
    QString error; // empty on success
};

// Runs the statistics on a worker thread, on a connection of its own made
// like the named one (which must be open); the window stays responsive
// while a long query runs. The worker's connection is closed when it ends.
// With two grouping levels the first level is run on its own as well, for
// the subtotals.
QFuture<StatsOutcome> startStatistics(const QString &connectionName, const StatsFilter &filter);

} // namespace tesvane::stats
