#pragma once

#include "data/Connection.h"
#include "report/SheetLanguage.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>

class QCommandLineParser;

namespace tesvane::compare {

// What --compare-scales asked for.
struct CompareRequest
{
    bool requested = false;
    QString orderNumber;
    QStringList scales; // names, in the order given
    QString outputPath; // the PDF sheet; empty prints text
    report::SheetLanguage language = report::SheetLanguage::Chinese; // of the sheet
};

// The options of the comparison command, added to the program's command
// line and read back after parsing.
class CompareCommandLine
{
public:
    CompareCommandLine();
    QList<QCommandLineOption> options() const;
    // Reads the parsed options into *request; a usage error (an unknown or
    // repeated scale, --scales without the command, an empty order number)
    // or an empty text. outputPath and language are the program's --output
    // and --lang.
    QString read(const QCommandLineParser &parser, const QString &outputPath,
                 CompareRequest *request,
                 report::SheetLanguage language = report::SheetLanguage::Chinese) const;

private:
    QCommandLineOption m_compare;
    QCommandLineOption m_scales;
};

// Runs the comparison without a window: the tab-separated text to out, or
// the sheet as PDF to the request's output file. Messages go to err.
// Returns the exit code: 0 done, 1 for an unknown order, a sawn-timber
// order, a database that cannot be read or a file that cannot be written.
// Needs a QGuiApplication for the PDF.
int runCompareCommand(const data::DatabaseOptions &database, const CompareRequest &request,
                      FILE *out, FILE *err);

} // namespace tesvane::compare
