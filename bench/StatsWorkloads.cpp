#include "Workloads.h"

#include "stats/StatsQuery.h"

#include <QDate>

namespace tesvane::bench {

// A year of the synthetic orders grouped by customer and species, as the
// statistics window and --stats run it, against the same statement stepped
// through the C API.
PairTiming statsYear(BenchContext &ctx)
{
    stats::StatsFilter filter;
    filter.from = QDate(2024, 1, 1);
    filter.to = QDate(2024, 12, 31);
    filter.groups = {stats::GroupField::Customer, stats::GroupField::Species};

    qint64 programGroups = -1;
    qint64 baselineRows = -1;
    Step program;
    program.body = [&] {
        stats::StatsResult result;
        if (QString error = stats::runStatistics(ctx.db, filter, &result); !error.isEmpty())
            return error;
        programGroups = result.rows.size();
        return QString();
    };

    const stats::BoundStatement bound = stats::statisticsStatement(ctx.db, filter);
    Step baseline;
    baseline.body = [&] {
        sqlite::Statement select(*ctx.raw, bound.sql);
        if (!select.ok())
            return select.error();
        for (const auto &[name, value] : bound.values) {
            const int index = sqlite3_bind_parameter_index(select.get(), name.toUtf8().constData());
            if (index == 0)
                return QStringLiteral("stats-year: no placeholder %1").arg(name);
            select.bind(index, value.toString());
        }
        qint64 rows = 0;
        qint64 sink = 0;
        int rc;
        while ((rc = select.step()) == SQLITE_ROW) {
            for (int column = 0; column < select.columns(); ++column)
                sink += sqlite3_column_bytes(select.get(), column);
            ++rows;
        }
        [[maybe_unused]] static volatile qint64 kept = 0; // keeps the reads
        kept = sink;
        if (rc != SQLITE_DONE)
            return QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(select.get())));
        baselineRows = rows;
        return QString();
    };

    PairTiming timing = timePair(ctx.runs, program, baseline);
    if (timing.error.isEmpty() && (programGroups < 1 || baselineRows < programGroups))
        timing.error = QStringLiteral("stats-year: the program has %1 groups, the engine %2 rows")
                           .arg(programGroups).arg(baselineRows);
    return timing;
}

} // namespace tesvane::bench
