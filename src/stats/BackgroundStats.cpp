#include "BackgroundStats.h"

#include "data/ConnectionRegistry.h"

#include <QtConcurrent/QtConcurrentRun>

namespace tesvane::stats {

QFuture<StatsOutcome> startStatistics(const QString &connectionName, const StatsFilter &filter)
{
    return QtConcurrent::run([connectionName, filter] {
        StatsOutcome outcome;
        // Registered while it runs: a restore waits for it to end.
        const data::WorkerConnection connection(connectionName);
        outcome.error = connection.error();
        if (outcome.error.isEmpty())
            outcome.error = runStatistics(connection.db(), filter, &outcome.result);
        return outcome;
    });
}

} // namespace tesvane::stats
