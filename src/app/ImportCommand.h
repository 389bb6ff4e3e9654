#pragma once

#include "data/Connection.h"
#include "import/ImportSave.h"
#include "import/PackingList.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <cstdio>

class QCommandLineParser;

namespace tesvane::app {

// What --import asked for.
struct ImportRequest
{
    QString file; // empty: no import
    import::ImportHeader header;
    import::ReadOptions read;
    bool again = false; // --again: import a list already imported once more
};

// The options of --import beside the program's others (--customer and
// --species are the statistics' options, read here by name).
class ImportCommandLine
{
public:
    ImportCommandLine();

    QList<QCommandLineOption> options() const;
    bool isRequested(const QCommandLineParser &parser) const;
    // A usage error (one line, Chinese) or an empty text; *request filled.
    QString read(const QCommandLineParser &parser, ImportRequest *request) const;

private:
    QCommandLineOption m_import;
    QCommandLineOption m_handler;
    QCommandLineOption m_date;
    QCommandLineOption m_price;
    QCommandLineOption m_supplierScale;
    QCommandLineOption m_columns;
    QCommandLineOption m_sheet;
    QCommandLineOption m_units;
    QCommandLineOption m_again;
    QCommandLineOption m_headerRow;
    QCommandLineOption m_speciesMap;
    QCommandLineOption m_gbClasses;
};

// The exit code of a usage error that only the file shows (no species
// anywhere).
inline constexpr int importUsageError = 2;

// Reads, checks and saves the packing list as a new log order; prints its
// number to out. Row problems and other failures go to err, and nothing is
// saved. Exit 0 saved, 1 not saved, 2 usage.
int runImportCommand(const data::DatabaseOptions &database, const ImportRequest &request,
                     FILE *out, FILE *err);

} // namespace tesvane::app
