// tesvane-bench: the program's everyday actions on a large synthetic
// database, each against the engine doing the same work directly.
// Usage: tesvane-bench [--quick] [--orders N] [--runs N] [--only NAME,...] [--keep]
#include "MainListMemory.h"
#include "SyntheticDatabase.h"
#include "Workloads.h"

#include "data/Connection.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace tesvane;
using namespace tesvane::bench;

namespace {

const QString programConnection = QStringLiteral("bench.program");

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char **argv)
{
    // The sheet needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the program's actions on a synthetic database against the engine doing the same work."));
    parser.addHelpOption();
    const QCommandLineOption quick(QStringLiteral("quick"), QStringLiteral("Small database and few runs (seconds)."));
    const QCommandLineOption orders(QStringLiteral("orders"), QStringLiteral("Orders in the database (default 100000)."),
                                    QStringLiteral("N"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Timed runs per workload (default 7, quick 3)."),
                                  QStringLiteral("N"));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Runs only these workloads (comma-separated)."),
                                  QStringLiteral("NAMES"));
    const QCommandLineOption keep(QStringLiteral("keep"),
                                  QStringLiteral("Keeps the database and the written sheets; prints their folder."));
    parser.addOptions({quick, orders, runs, only, keep});
    parser.process(app);

    BenchContext ctx;
    ctx.quick = parser.isSet(quick);
    ctx.runs = ctx.quick ? 3 : 7;
    int orderCount = ctx.quick ? 2000 : 100000;
    bool ok = true;
    if (parser.isSet(orders))
        orderCount = parser.value(orders).toInt(&ok);
    if (!ok || orderCount < 10) {
        say(QStringLiteral("tesvane-bench: --orders needs a number of at least 10"));
        return 2;
    }
    if (parser.isSet(runs)) {
        ctx.runs = parser.value(runs).toInt(&ok);
        if (!ok || ctx.runs < 1) {
            say(QStringLiteral("tesvane-bench: --runs needs a number of at least 1"));
            return 2;
        }
    }

    QTemporaryDir dir;
    if (!dir.isValid()) {
        say(QStringLiteral("tesvane-bench: no temporary folder: ") + dir.errorString());
        return 1;
    }
    ctx.scratchDir = dir.path();
    dir.setAutoRemove(!parser.isSet(keep));
    say(QStringLiteral("generating %1 orders in %2 ...").arg(orderCount).arg(dir.path()));
    QElapsedTimer generation;
    generation.start();
    if (const QString error = generateDatabase(dir.filePath(QStringLiteral("bench.sqlite")), orderCount, &ctx.facts);
        !error.isEmpty()) {
        say(QStringLiteral("tesvane-bench: ") + error);
        return 1;
    }
    say(QStringLiteral("generated %1 lines in %2 s").arg(ctx.facts.lines).arg(generation.elapsed() / 1000.0, 0, 'f', 1));

    data::DatabaseOptions options;
    options.path = ctx.facts.path;
    if (const QString error = data::openConnection(options, programConnection); !error.isEmpty()) {
        say(QStringLiteral("tesvane-bench: ") + error);
        return 1;
    }
    int failures = 0;
    {
        ctx.db = QSqlDatabase::database(programConnection);
        sqlite::Connection raw(ctx.facts.path);
        if (!raw.ok()) {
            say(QStringLiteral("tesvane-bench: ") + raw.error());
            return 1;
        }
        ctx.raw = &raw;

        std::printf("# %d orders, %lld lines, %d price entries; median of %d runs\n", ctx.facts.orders,
                    ctx.facts.lines, ctx.facts.priceEntries, ctx.runs);
        std::printf("name\tprogram_ms\tbaseline_ms\tratio\n");
        std::fflush(stdout);
        const QStringList chosen = parser.value(only).split(u',', Qt::SkipEmptyParts);
        for (const Workload &workload : workloads()) {
            if (!chosen.isEmpty() && !chosen.contains(QLatin1String(workload.name)))
                continue;
            const PairTiming timing = workload.run(ctx);
            if (!timing.error.isEmpty()) {
                ++failures;
                std::printf("%s\tfailed\tfailed\tfailed\n", workload.name);
                say(QStringLiteral("%1: %2").arg(QLatin1String(workload.name), timing.error));
            } else {
                std::printf("%s\t%.3f\t%.3f\t%.2f\n", workload.name, timing.programMs, timing.baselineMs,
                            timing.baselineMs > 0 ? timing.programMs / timing.baselineMs : 0.0);
            }
            std::fflush(stdout);
        }

        const ListMemory memory = mainListMemory(ctx.db);
        if (memory.rows != ctx.facts.orders) {
            ++failures;
            say(QStringLiteral("main list memory: %1 rows fetched of %2").arg(memory.rows).arg(ctx.facts.orders));
        }
        std::printf("# main list after fetching %d orders: %.1f MiB heap (%.2f KiB per order), peak RSS %.0f MiB\n",
                    memory.rows, memory.heapBytes / 1048576, memory.heapBytes / 1024 / qMax(1, memory.rows),
                    memory.peakRssBytes / 1048576);
        std::fflush(stdout);
        ctx.db = QSqlDatabase();
    }
    data::closeConnection(programConnection);
    return failures ? 1 : 0;
}
