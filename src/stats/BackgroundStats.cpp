#include "BackgroundStats.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QtConcurrent/QtConcurrentRun>

namespace tesvane::stats {

QFuture<StatsOutcome> startStatistics(const QString &connectionName, const StatsFilter &filter)
{
    static QAtomicInt runs;
    const QString workerName = connectionName + QStringLiteral(".worker%1").arg(runs.fetchAndAddRelaxed(1));
    return QtConcurrent::run([connectionName, workerName, filter] {
        StatsOutcome outcome;
        {
            // A connection belongs to the thread that opened it.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(connectionName, workerName);
            if (!db.open())
                outcome.error = db.lastError().text();
            else
                outcome.error = runStatistics(db, filter, &outcome.result);
            if (outcome.error.isEmpty() && filter.groups.size() == 2) {
                StatsFilter firstLevel = filter;
                firstLevel.groups = {filter.groups.first()};
                StatsResult subtotals;
                outcome.error = runStatistics(db, firstLevel, &subtotals);
                outcome.subtotals = subtotals.rows;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(workerName);
        return outcome;
    });
}

} // namespace tesvane::stats
