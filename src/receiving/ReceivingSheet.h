#pragma once

#include "ReceivingCheck.h"
#include "report/BandedReport.h"
#include "report/ReportTemplate.h"
#include "report/SheetLanguage.h"

#include <QDateTime>
#include <QString>
#include <optional>

class QPagedPaintDevice;

namespace tesvane::receiving {

// How a receiving sheet is printed: the contract price per supplier unit
// (none: no claim line), the tolerance its marks use, and the language.
struct SheetOptions
{
    std::optional<double> price;
    double tolerancePercent = defaultTolerancePercent;
    report::SheetLanguage language = report::SheetLanguage::Chinese;
};

// The words of a bundle's mark and a bundle's name ("无捆号" for lines
// without one), in the active translation.
QString markText(BundleMark mark);
QString bundleName(const QString &bundle);
// The quantity a contract price is per: the unit, or 千板英尺.
QString priceUnitWords(rules::scales::VolumeUnit unit);

// The columns of the sheet and the window: a field name, the heading in
// the active translation, the printed width in mm.
struct ReceivingColumn
{
    QString field;
    QString heading;
    double width;
};
QList<ReceivingColumn> receivingColumns(const ReceivingCheck &check);

// The text of one bundle's (or the total's) cell in a column, in the
// options' language (numbers, dates) and the active translation (words).
QString receivingCellText(const ReceivingCheck &check, const SheetOptions &options,
                          const BundleCheck &bundle, const QString &field);

// What the figures rest on: the scales, the sign of a difference, the
// tolerance, rows measured for want of a figure, lines a scale refused.
QStringList receivingNotes(const ReceivingCheck &check, const SheetOptions &options);

// The printed receiving sheet (landscape A4): company and title, the
// packing-list order with its customer, date and scale, the tallies that
// checked it, at the top of every page; a row per bundle; the totals, the
// claim and the notes after the last one; page numbers at the foot. Made
// and printed in the options' language.
bool printReceiving(QPagedPaintDevice *printer, const ReceivingCheck &check,
                    const SheetOptions &options,
                    const QDateTime &preparedAt = QDateTime::currentDateTime());

// Writes the sheet as a PDF file, whole or not at all.
bool writeReceivingPdf(const ReceivingCheck &check, const SheetOptions &options, const QString &path,
                       QString *error, const QDateTime &preparedAt = QDateTime::currentDateTime());

// The template alone, for a preview's page set-up.
report::ReportTemplate receivingTemplate(const ReceivingCheck &check, const SheetOptions &options);

} // namespace tesvane::receiving
