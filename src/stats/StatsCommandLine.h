#pragma once

#include "StatsFilter.h"
#include "data/Connection.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <cstdio>

class QCommandLineParser;

namespace tesvane::stats {

// What --stats or --statement asked for.
struct StatsRequest
{
    enum class Command { None, Stats, Statement };
    Command command = Command::None;
    StatsFilter filter;   // --stats: the whole filter; --statement: customer and dates
    QString outputPath;   // --statement: the PDF file
};

// The options of the two statistics commands, added to the program's
// command line and read back after parsing.
class StatsCommandLine
{
public:
    StatsCommandLine();

    QList<QCommandLineOption> options() const;

    // Reads the parsed options into *request. Returns a usage error (bad
    // date, from after to, unknown kind or field, an option without its
    // command) or an empty text. outputPath is the value of the program's
    // --output option.
    QString read(const QCommandLineParser &parser, const QString &outputPath,
                 StatsRequest *request) const;

private:
    QCommandLineOption m_stats;
    QCommandLineOption m_statement;
    QCommandLineOption m_from;
    QCommandLineOption m_to;
    QCommandLineOption m_kind;
    QCommandLineOption m_customer;
    QCommandLineOption m_species;
    QCommandLineOption m_group;
};

// Runs a parsed request without a window: --stats prints the table as
// UTF-8 tab-separated text to out; --statement writes the PDF. Messages go
// to err. Returns the exit code: 0 done, 1 for data errors (missing or
// unreadable database, a statement without orders, a file that cannot be
// written). Needs a QGuiApplication for --statement.
int runStatsCommand(const data::DatabaseOptions &database, const StatsRequest &request,
                    FILE *out, FILE *err);

} // namespace tesvane::stats
