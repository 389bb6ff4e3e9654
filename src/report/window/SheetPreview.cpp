#include "SheetPreview.h"

#include "report/SheetOutput.h"
#include "report/TallySheetPrint.h"
#include "report/TallySheetTemplate.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace tesvane::report {

namespace {

// The template's paper in full-page mode, so places are measured from the
// paper's corner; the margins only tell the preview what to show.
void preparePrinter(QPrinter &printer, const ReportTemplate &reportTemplate)
{
    QPageLayout layout = fullPageLayout(reportTemplate);
    layout.setMargins(reportTemplate.page.margins);
    printer.setPageLayout(layout);
    printer.setFullPage(true);
}

} // namespace

bool exportPdfAsked(QWidget *parent, const QString &suggestedName,
                    const std::function<bool(const QString &path, QString *error)> &write)
{
    const QString path = ui::askSaveFileName(parent, QStringLiteral("导出PDF"), suggestedName,
                                             QStringLiteral("PDF 文件 (*.pdf)"),
                                             QStringLiteral("pdf"));
    if (path.isEmpty())
        return false;
    QString error;
    if (!write(path, &error)) {
        ui::Messages::warning(parent, error);
        return false;
    }
    return true;
}

void exportTallySheetPdf(QWidget *parent, const TallySheet &sheet)
{
    exportPdfAsked(parent, sheet.orderNumber + QStringLiteral(".pdf"),
                   [&sheet](const QString &path, QString *error) {
                       return writeTallySheetPdf(sheet, path, error);
                   });
}

void showReportPreview(QWidget *parent, const ReportTemplate &reportTemplate,
                       const QString &documentName, const std::function<void(QPrinter *)> &paint,
                       const QString &exportToolTip, const std::function<void(QWidget *)> &exportPdf)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, reportTemplate);
    printer.setDocName(documentName);

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("frxPreview"));
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);

    if (auto *toolBar = dialog.findChild<QToolBar *>()) {
        toolBar->addSeparator();
        QAction *exportAction = toolBar->addAction(QStringLiteral("导出PDF"));
        exportAction->setObjectName(QStringLiteral("exportPdf"));
        exportAction->setToolTip(exportToolTip);
        QObject::connect(exportAction, &QAction::triggered, &dialog,
                         [&dialog, &exportPdf] { exportPdf(&dialog); });
    }
    if (auto *preview = dialog.findChild<QPrintPreviewWidget *>()) {
        preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview->setZoomFactor(1.0);
        // The fit buttons must not look active at 100 %.
        for (const char *name : {"fitWidthAction", "fitPageAction"}) {
            if (auto *fit = dialog.findChild<QAction *>(QLatin1String(name))) {
                QActionGroup *group = fit->actionGroup();
                if (group)
                    group->setExclusive(false);
                fit->setChecked(false);
                if (group)
                    group->setExclusive(true);
            }
        }
    }
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

void showTallySheetPreview(QWidget *parent, const TallySheet &sheet)
{
    // [date] and [time] are the moment the sheet was first prepared.
    const QDateTime preparedAt = QDateTime::currentDateTime();
    showReportPreview(
        parent, tallySheetTemplate(), sheet.orderNumber,
        [&sheet, preparedAt](QPrinter *target) { printTallySheet(target, sheet, preparedAt); },
        QStringLiteral("将码单导出为 PDF 文件"),
        [&sheet](QWidget *dialog) { exportTallySheetPdf(dialog, sheet); });
}

} // namespace tesvane::report
