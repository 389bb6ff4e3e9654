#pragma once

#include "StatsQuery.h"

#include <QFuture>
#include <QString>

namespace tesvane::stats {

struct StatsOutcome
{
    StatsResult result;
    QString error; // empty on success
};

// Runs the statistics on a worker thread, on a connection of its own made
// like the named one (which must be open); the window stays responsive
// while a long query runs. The worker's connection is closed when it ends.
QFuture<StatsOutcome> startStatistics(const QString &connectionName, const StatsFilter &filter);

} // namespace tesvane::stats
