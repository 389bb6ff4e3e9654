#pragma once

#include "Sqlite.h"
#include "SyntheticDatabase.h"
#include "Timing.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace tesvane::bench {

// What every workload gets: the generated database, the program's
// connection to it, the baselines' own connection, and how often to run.
struct BenchContext
{
    SyntheticDatabase facts;
    QSqlDatabase db;        // the program's connection, as its windows open it
    sqlite::Connection *raw = nullptr; // the baselines' connection
    QString scratchDir;     // files the workloads write
    int runs = 7;
    bool quick = false;
};

// A workload measures one action of the program against the engine doing
// the same work. Adding one: write a function that returns timePair(...)
// over its two Steps, and add it to workloads() in Workloads.cpp.
struct Workload
{
    const char *name;
    std::function<PairTiming(BenchContext &)> run;
};

const QList<Workload> &workloads();

// The workloads, one per file by subject.
PairTiming listOpen(BenchContext &ctx);
PairTiming listAll(BenchContext &ctx);
PairTiming search(BenchContext &ctx);
PairTiming openOrder(BenchContext &ctx);
PairTiming saveOrder(BenchContext &ctx);
PairTiming deleteOrder(BenchContext &ctx);
PairTiming priceLookup(BenchContext &ctx);
PairTiming sheet1000(BenchContext &ctx);
PairTiming sheetGrowth(BenchContext &ctx);
PairTiming statsYear(BenchContext &ctx);
PairTiming statsAll(BenchContext &ctx);
PairTiming logRules(BenchContext &ctx);
PairTiming importRows(BenchContext &ctx);
PairTiming importPreview(BenchContext &ctx);
PairTiming importOpen(BenchContext &ctx);
PairTiming compare1000(BenchContext &ctx);
PairTiming twoWriters(BenchContext &ctx);
PairTiming receiving5000(BenchContext &ctx);
PairTiming yardLines(BenchContext &ctx);

} // namespace tesvane::bench
