#pragma once

#include "report/TallySheet.h"

#include <QString>
#include <functional>

class QPrinter;

class QWidget;

namespace tesvane::report {

// Asks for a PDF file's name (suggestedName offered) and has `write` put
// the sheet there; a failure is shown in a message box. True only when a
// file was written.
bool exportPdfAsked(QWidget *parent, const QString &suggestedName,
                    const std::function<bool(const QString &path, QString *error)> &write);

// The preview's own export: asks for a file name and writes the sheet as
// PDF there; a failure is shown in a message box.
void exportTallySheetPdf(QWidget *parent, const TallySheet &sheet);

// Shows a report in the print preview, maximised, modal and at 100 %, with
// print, page setup, zoom and page navigation, and 导出PDF, which runs
// exportPdf with the preview as parent. paint draws the report onto the
// preview's printer. Returns when the preview is closed.
void showReportPreview(QWidget *parent, const ReportTemplate &reportTemplate,
                       const QString &documentName, const std::function<void(QPrinter *)> &paint,
                       const QString &exportToolTip, const std::function<void(QWidget *)> &exportPdf);

// Shows the tally sheet in the print preview, maximised, modal and at
// 100 %, with print, page setup, zoom and page navigation, and 导出PDF.
// Returns when the preview is closed.
void showTallySheetPreview(QWidget *parent, const TallySheet &sheet);

} // namespace tesvane::report
