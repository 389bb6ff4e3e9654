#include "SheetOutput.h"

#include "OutputFile.h"
#include "ProgramName.h"

#include <QDir>
#include <QPdfWriter>

namespace tesvane::report {

QPageLayout fullPageLayout(const ReportTemplate &reportTemplate)
{
    return QPageLayout(QPageSize(reportTemplate.page.paper),
                       reportTemplate.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
}

bool writeReportPdf(const BandedReport &report, const ReportTemplate &reportTemplate,
                    const QString &path, const QString &documentTitle, QString *error)
{
    OutputFile file(path);
    if (!file.open()) {
        *error = file.errorText();
        return false;
    }
    bool painted = false;
    {
        QPdfWriter writer(file.device());
        writer.setResolution(1200);
        writer.setPageLayout(fullPageLayout(reportTemplate));
        writer.setTitle(documentTitle);
        writer.setCreator(QStringLiteral(TESVANE_PROGRAM_NAME));
        painted = report.print(&writer);
    }
    if (!painted) {
        file.cancel();
        *error = QStringLiteral("无法生成 PDF 文件 %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!file.commit()) {
        *error = file.errorText();
        return false;
    }
    return true;
}

} // namespace tesvane::report
