#pragma once

#include "ScaleComparison.h"
#include "report/BandedReport.h"
#include "report/ReportTemplate.h"
#include "report/SheetLanguage.h"

#include <QDateTime>
#include <QString>

class QPagedPaintDevice;

namespace tesvane::compare {

// The printed comparison sheet of one comparison: company and title, order
// number, customer and date at the top of every page; a row per tally line
// with a column per compared volume; the totals, the gains and the notes
// after the last line; page numbers at the foot. Its columns follow the
// comparison's, so the template is made per comparison (landscape A4).
// Texts come in the active translation (report::SheetTranslation); the
// functions below that print make it active themselves.
report::ReportTemplate comparisonTemplate(const ScaleComparison &comparison,
                                          report::SheetLanguage language = report::SheetLanguage::Chinese);

// The rows and names the template asks for; the comparison must outlive it.
report::ReportData comparisonReportData(const ScaleComparison &comparison,
                                        report::SheetLanguage language = report::SheetLanguage::Chinese,
                                        const QDateTime &preparedAt = QDateTime::currentDateTime());

// What a refused size prints as, on the sheet and in the window.
inline const QString refusedMark = QStringLiteral("—");

// Paints the sheet onto a printer (a real one or a preview's).
bool printComparison(QPagedPaintDevice *printer, const ScaleComparison &comparison,
                     const QDateTime &preparedAt = QDateTime::currentDateTime(),
                     report::SheetLanguage language = report::SheetLanguage::Chinese);

// Writes the sheet as a PDF file, whole or not at all.
bool writeComparisonPdf(const ScaleComparison &comparison, const QString &path, QString *error,
                        const QDateTime &preparedAt = QDateTime::currentDateTime(),
                        report::SheetLanguage language = report::SheetLanguage::Chinese);

} // namespace tesvane::compare
