#include "SheetOutput.h"

#include <QDir>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace tesvane::report {

namespace {

QPageLayout fullPageLayout(const ReportTemplate &reportTemplate)
{
    return QPageLayout(QPageSize(reportTemplate.page.paper),
                       reportTemplate.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
}

} // namespace

void preparePrinter(QPrinter &printer, const ReportTemplate &reportTemplate)
{
    QPageLayout layout = fullPageLayout(reportTemplate);
    layout.setMargins(reportTemplate.page.margins);
    printer.setPageLayout(layout);
    printer.setFullPage(true);
}

bool writeReportPdf(const BandedReport &report, const ReportTemplate &reportTemplate,
                    const QString &path, const QString &documentTitle, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("无法写入文件 %1：%2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setPageLayout(fullPageLayout(reportTemplate));
        writer.setTitle(documentTitle);
        writer.setCreator(QStringLiteral("Tesvane"));
        if (!report.print(&writer)) {
            file.cancelWriting();
            *error = QStringLiteral("无法生成 PDF 文件 %1").arg(QDir::toNativeSeparators(path));
            return false;
        }
    }
    if (!file.commit()) {
        *error = QStringLiteral("无法写入文件 %1：%2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace tesvane::report
