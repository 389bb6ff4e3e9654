#include "GridPrint.h"

#include "BandedReport.h"
#include "SheetOutput.h"

namespace tesvane::report {

namespace {

constexpr double tableWidthMm = 190.0;
constexpr double rowHeightMm = 7.0;

QString columnField(int column)
{
    return QString::number(column);
}

Memo cell(double left, double width, double top, Qt::Alignment alignment)
{
    Memo memo = placedMemo({}, {}, left, top, width, rowHeightMm, Frame::All,
                           alignment | Qt::AlignVCenter);
    memo.fontPixels = 13;
    memo.gapX = 4;
    return memo;
}

// Brackets in a printed text must not be taken for names.
QString literal(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('['), QStringLiteral("[lb]"));
}

ReportTemplate gridTemplate(const GridContent &grid)
{
    int totalWidth = 0;
    for (qsizetype c = 0; c < grid.headers.size(); ++c)
        totalWidth += qMax(1, grid.widths.value(c, 80));

    Band header{QStringLiteral("PageHeader1"), BandKind::PageHeader, 10.0 + rowHeightMm, {}};
    Memo title;
    title.text = QStringLiteral("[title]");
    title.width = tableWidthMm;
    title.height = 8.0;
    title.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    header.memos.append(title);
    Band data{QStringLiteral("MasterData1"), BandKind::MasterData, rowHeightMm, {}};
    Band summary{QStringLiteral("ReportSummary1"), BandKind::ReportSummary, rowHeightMm, {}};

    double left = 0;
    for (qsizetype c = 0; c < grid.headers.size(); ++c) {
        const double width = tableWidthMm * qMax(1, grid.widths.value(c, 80)) / totalWidth;
        Memo heading = cell(left, width, 10.0, Qt::AlignHCenter);
        heading.text = literal(grid.headers[c]);
        heading.bold = true;
        header.memos.append(heading);
        Memo value = cell(left, width, 0, grid.alignments.value(c, Qt::AlignRight));
        value.field = columnField(int(c));
        data.memos.append(value);
        Memo sum = cell(left, width, 0, grid.alignments.value(c, Qt::AlignRight));
        sum.text = literal(grid.footer.value(c));
        summary.memos.append(sum);
        left += width;
    }

    Memo pageCount;
    pageCount.text = QStringLiteral("第 [Page#] 页  共 [TotalPages#] 页");
    pageCount.top = 3.0;
    pageCount.width = tableWidthMm;
    pageCount.height = 5.0;
    pageCount.fontPixels = 13;
    pageCount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    Band footer{QStringLiteral("PageFooter1"), BandKind::PageFooter, 10.0, {pageCount}};

    ReportTemplate result;
    result.name = QStringLiteral("grid");
    result.bands = {header, data};
    if (!grid.footer.isEmpty())
        result.bands.append(summary);
    result.bands.append(footer);
    return result;
}

ReportData gridData(const GridContent &grid)
{
    ReportData data;
    data.rowCount = int(grid.rows.size());
    data.field = [&grid](int row, const QString &field) {
        return QVariant(grid.rows.at(row).value(field.toInt()));
    };
    data.variable = [&grid](const QString &name, QString *value) {
        if (name == QLatin1String("title"))
            *value = grid.title;
        else if (name == QLatin1String("lb"))
            *value = QStringLiteral("[");
        else
            return false;
        return true;
    };
    return data;
}

} // namespace

bool writeGridPdf(const GridContent &grid, const QString &path, QString *error)
{
    const ReportTemplate reportTemplate = gridTemplate(grid);
    const BandedReport report(reportTemplate, gridData(grid));
    return writeReportPdf(report, reportTemplate, path, grid.title, error);
}

} // namespace tesvane::report
