#pragma once

#include "data/Connection.h"
#include "report/SheetLanguage.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

class QCommandLineParser;

namespace tesvane::receiving {

// What --receiving-check asked for.
struct ReceivingRequest
{
    bool requested = false;
    QString packingOrder;
    std::optional<QStringList> tallies; // --received; none: the recorded ones
    std::optional<double> price;        // --price, per supplier unit
    QString outputPath;                 // the PDF sheet; empty prints text
    report::SheetLanguage language = report::SheetLanguage::Chinese;
};

// The options of the receiving check, added to the program's command line
// and read back after parsing. Its contract price is the program's --price,
// which --import names too.
class ReceivingCommandLine
{
public:
    ReceivingCommandLine();
    QList<QCommandLineOption> options() const;
    // Reads the parsed options into *request; a usage error or an empty
    // text. outputPath and language are the program's --output and --lang.
    QString read(const QCommandLineParser &parser, const QString &outputPath,
                 report::SheetLanguage language, ReceivingRequest *request) const;

private:
    QCommandLineOption m_check;
    QCommandLineOption m_received;
};

// Runs the check without a window: the tab-separated text to out, or the
// receiving sheet as PDF to the request's output file. Messages go to err.
// Returns the exit code: 0 done, 1 for an order with no declared rows (or
// none at all), a tally that cannot be read, a database that cannot be
// read or a file that cannot be written. Needs a QGuiApplication for the
// PDF.
int runReceivingCommand(const data::DatabaseOptions &database, const ReceivingRequest &request,
                        FILE *out, FILE *err);

} // namespace tesvane::receiving
