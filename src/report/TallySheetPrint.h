#pragma once

#include "TallySheet.h"

#include <QDateTime>
#include <QString>

class QPagedPaintDevice;

namespace tesvane::report {

// Paints the tally sheet onto a printer (a real one or a preview's); the
// printer should have been set up by preparePrinter with the sheet's template.
bool printTallySheet(QPagedPaintDevice *printer, const TallySheet &sheet,
                     const QDateTime &preparedAt = QDateTime::currentDateTime());

// Writes the tally sheet as a PDF file (see writeReportPdf).
bool writeTallySheetPdf(const TallySheet &sheet, const QString &path, QString *error,
                        const QDateTime &preparedAt = QDateTime::currentDateTime());

} // namespace tesvane::report
