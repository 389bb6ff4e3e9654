#pragma once

#include "BandedReport.h"

#include <QString>

class QPrinter;

namespace tesvane::report {

// Sets a printer to the template's paper and orientation and to full-page
// mode, so places are measured from the paper's corner.
void preparePrinter(QPrinter &printer, const ReportTemplate &reportTemplate);

// Writes a report as a PDF file. The file appears only when it was written
// completely; an existing file of that name is replaced then. False and a
// message in *error otherwise.
bool writeReportPdf(const BandedReport &report, const ReportTemplate &reportTemplate,
                    const QString &path, const QString &documentTitle, QString *error);

} // namespace tesvane::report
