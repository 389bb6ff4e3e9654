#include "TallySheetPrint.h"

#include "SheetOutput.h"
#include "TallySheetTemplate.h"

#include <QPagedPaintDevice>

namespace tesvane::report {

bool printTallySheet(QPagedPaintDevice *printer, const TallySheet &sheet, const QDateTime &preparedAt)
{
    const BandedReport report(tallySheetTemplate(), reportData(sheet), preparedAt);
    return report.print(printer);
}

bool writeTallySheetPdf(const TallySheet &sheet, const QString &path, QString *error,
                        const QDateTime &preparedAt)
{
    const BandedReport report(tallySheetTemplate(), reportData(sheet), preparedAt);
    const QString documentTitle = sheet.title.isEmpty()
                                      ? sheet.orderNumber
                                      : sheet.title + QLatin1Char(' ') + sheet.orderNumber;
    return writeReportPdf(report, tallySheetTemplate(), path, documentTitle, error);
}

} // namespace tesvane::report
