#include "Workloads.h"

#include "data/StatsReads.h"
#include "stats/StatsQuery.h"

#include <QDate>

namespace tesvane::bench {

namespace {

// Steps a statistics statement through the C API, reading every column; the
// rows, or -1 and *error.
qint64 stepStatement(sqlite::Connection &raw, const data::BoundStatement &bound, QString *error)
{
    sqlite::Statement select(raw, bound.sql);
    if (!select.ok()) {
        *error = select.error();
        return -1;
    }
    for (const auto &[name, value] : bound.values) {
        const int index = sqlite3_bind_parameter_index(select.get(), name.toUtf8().constData());
        if (index == 0) {
            *error = QStringLiteral("no placeholder %1").arg(name);
            return -1;
        }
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
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(select.get())));
        return -1;
    }
    return rows;
}

} // namespace

// The whole history grouped by month, as the statistics window and --stats
// run it, against the plain GROUP BY over every line stepped through the C
// API. The program's figures must be the lines' figures.
PairTiming statsAll(BenchContext &ctx)
{
    stats::StatsFilter filter;
    filter.groups = {stats::GroupField::Month};
    const data::StatsReads reads(ctx.db);

    stats::StatsResult programResult;
    Step program;
    program.body = [&] {
        return reads.grouped(filter, &programResult);
    };
    const data::BoundStatement bound = reads.lineLevelStatement(filter);
    qint64 baselineRows = -1;
    Step baseline;
    baseline.body = [&] {
        QString error;
        baselineRows = stepStatement(*ctx.raw, bound, &error);
        return error;
    };
    PairTiming timing = timePair(ctx.runs, program, baseline);
    if (!timing.error.isEmpty())
        return timing;
    stats::StatsResult lines;
    if (QString error = reads.groupedFromLines(filter, &lines); !error.isEmpty())
        timing.error = error;
    else if (programResult.rows.isEmpty() || programResult.rows != lines.rows
             || programResult.total != lines.total || baselineRows != programResult.rows.size())
        timing.error = QStringLiteral("stats-all: the program's %1 months differ from the lines' %2")
                           .arg(programResult.rows.size()).arg(lines.rows.size());
    return timing;
}

// A year of the synthetic orders grouped by customer and species, as the
// statistics window and --stats run it, against the plain GROUP BY over its
// lines stepped through the C API.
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

    const data::BoundStatement bound = data::StatsReads(ctx.db).lineLevelStatement(filter);
    Step baseline;
    baseline.body = [&] {
        QString error;
        baselineRows = stepStatement(*ctx.raw, bound, &error);
        return error;
    };

    PairTiming timing = timePair(ctx.runs, program, baseline);
    if (timing.error.isEmpty() && (programGroups < 1 || baselineRows < programGroups))
        timing.error = QStringLiteral("stats-year: the program has %1 groups, the engine %2 rows")
                           .arg(programGroups).arg(baselineRows);
    return timing;
}

} // namespace tesvane::bench
