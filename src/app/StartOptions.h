#pragma once

#include "DataLocation.h"
#include "compare/CompareCommand.h"
#include "ImportCommand.h"
#include "stats/StatsCommandLine.h"
#include "yard/ServeCommand.h"

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace tesvane::app {

// What the command line asked for.
struct StartOptions
{
    QString databasePath = QStringLiteral("db.sqlite");
    QString configFile; // empty: the per-user settings file
    bool showHelp = false;
    bool showVersion = false;
    QString exportSheet; // order number whose tally sheet is written as PDF
    QString outputPath;  // the PDF file of --export-sheet or --statement
    bool runUpdate = false; // --update: install an online update without a window
    stats::StatsRequest stats; // --stats or --statement
    compare::CompareRequest compare; // --compare-scales
    bool runBackup = false; // --backup: back the database up (to --output if given) and exit
    QString restoreFrom;    // --restore: the backup file that replaces the database
    ImportRequest import;   // --import: a packing list saved as a new order
    yard::ServeRequest serveYard; // --serve-yard: the phones' page without a window
    QString error;      // usage error: one line, shown with a pointer to --help
    QString helpText;
};

// defaultDatabase is the file used without --database; the help names it.
StartOptions parseStartOptions(const QStringList &arguments,
                               const QString &defaultDatabase = defaultDatabasePath());

// The settings file of --config, or the per-user one. A file that does not
// exist yet is fine (it is created when something is saved); one that exists
// but cannot be read (no permission, a folder) or that is malformed gives
// nullptr and the reason in *error.
std::unique_ptr<QSettings> openProgramSettings(const QString &configFile, QString *error);

} // namespace tesvane::app
