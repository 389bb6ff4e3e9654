#pragma once

#include "BandedReport.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tesvane::report {

// One stored tally line as the sheet prints it; a null value prints empty
// (a log line has no height).
struct SheetLine
{
    QString species;
    QVariant length;
    QVariant diameter; // diameter of a log, width of a sawn board
    QVariant height;
    QVariant pieces;
    QVariant volume;
    QVariant unitPrice;
    QVariant value;
};

// Everything one printed tally sheet shows.
struct TallySheet
{
    QString title;    // report title of the system record
    QString company;  // company name of the system record
    QString customer;
    QString orderNumber;
    QString orderKind; // 原木订单 or 锯材订单
    QString date;      // order date, yyyy-MM-dd
    QString handler;
    QString species;
    QList<SheetLine> lines;
    // The totals as the editor's footers show them: whole pieces, volume and
    // value in their general text ("0.7066").
    QString totalPieces = QStringLiteral("0");
    QString totalVolume = QStringLiteral("0");
    QString totalValue = QStringLiteral("0");
};

// The value of a named field (a column name of the tally lines).
QVariant lineField(const SheetLine &line, const QString &field);

// The variable handler of the tally sheet: sets value for a bracketed name
// of the template and returns true, or leaves it and returns false for a
// name it does not know. Names compare whole and case-sensitive.
bool prt1GetValue(const TallySheet &sheet, const QString &varName, QString &value);

// The sheet's rows and names in the form the renderer asks for them; the
// sheet must outlive the returned data.
ReportData reportData(const TallySheet &sheet);

} // namespace tesvane::report
