#pragma once

#include "BandedReport.h"

#include <QPageLayout>
#include <QString>

namespace tesvane::report {

// The template's paper and orientation without margins, so places are
// measured from the paper's corner.
QPageLayout fullPageLayout(const ReportTemplate &reportTemplate);

// Writes a report as a PDF file. The file appears only when it was written
// completely; an existing file of that name is replaced then. False and a
// message in *error otherwise.
bool writeReportPdf(const BandedReport &report, const ReportTemplate &reportTemplate,
                    const QString &path, const QString &documentTitle, QString *error);

} // namespace tesvane::report
