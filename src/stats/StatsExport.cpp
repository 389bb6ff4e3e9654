#include "StatsExport.h"

#include "report/BandedReport.h"
#include "report/SheetOutput.h"
#include "report/XlsxFile.h"

#include <xlsxwriter.h>

namespace tesvane::stats {

namespace {

// Number formats of the figure columns: orders, pieces, volume, value, share.
const char *const figureFormats[] = {"0", "0", "#,##0.0000", "#,##0.00", "0.0"};
// Rows above the titles: 统计表, the conditions, a blank row.
constexpr int headingRows = 3;
// Their widths on the printed page, millimetres; the group columns share
// the rest of the 190 mm.
const double figureWidths[] = {18, 22, 30, 35, 20};
constexpr double printableWidth = 190;

report::Memo cell(const QString &name, double left, double width, double height,
                  Qt::Alignment alignment)
{
    report::Memo memo = report::placedMemo(name, {}, left, 0, width, height, report::Frame::All,
                                           alignment | Qt::AlignVCenter);
    memo.fontPixels = 14;
    memo.gapX = alignment == Qt::AlignRight ? 4 : 2;
    return memo;
}

report::ReportTemplate tableTemplate(const StatsTable &table)
{
    using report::Band;
    using report::BandKind;
    Band header{QStringLiteral("PageHeader1"), BandKind::PageHeader, 32.0, {}};
    report::Memo title = cell(QStringLiteral("Title"), 0, printableWidth, 10, Qt::AlignHCenter);
    title.text = QStringLiteral("统计表");
    title.frame = report::Frame::None;
    title.fontPixels = 22;
    title.bold = true;
    report::Memo conditions = cell(QStringLiteral("Conditions"), 0, printableWidth, 7, Qt::AlignLeft);
    conditions.text = QStringLiteral("[条件]");
    conditions.frame = report::Frame::None;
    conditions.top = 12;
    header.memos << title << conditions;

    Band data{QStringLiteral("MasterData1"), BandKind::MasterData, 8.0, {}};
    const int columns = int(table.titles.size());
    const int groups = table.groupColumns;
    double used = 0;
    for (double width : figureWidths)
        used += width;
    const double groupWidth = (printableWidth - used) / groups;
    double left = 0;
    for (int c = 0; c < columns; ++c) {
        const bool group = c < groups;
        const double width = group ? groupWidth : figureWidths[c - groups];
        report::Memo heading = cell(QStringLiteral("Heading%1").arg(c), left, width, 10, Qt::AlignHCenter);
        heading.top = 22;
        heading.text = QStringLiteral("[title%1]").arg(c);
        header.memos << heading;
        report::Memo value = cell(QStringLiteral("Cell%1").arg(c), left, width, 8,
                                  group ? Qt::AlignLeft : Qt::AlignRight);
        value.field = QString::number(c);
        data.memos << value;
        left += width;
    }
    Band footer{QStringLiteral("PageFooter1"), BandKind::PageFooter, 12.0, {}};
    report::Memo pages = cell(QStringLiteral("PageCount"), 0, printableWidth, 5, Qt::AlignHCenter);
    pages.frame = report::Frame::None;
    pages.top = 5;
    pages.fontPixels = 13;
    pages.text = QStringLiteral("第 [Page#] 页 共 [TotalPages#] 页");
    footer.memos << pages;

    report::ReportTemplate result;
    result.name = QStringLiteral("stats");
    result.page.name = QStringLiteral("Page1");
    result.bands = {header, data, footer};
    return result;
}

} // namespace

bool writeStatsXlsx(const StatsTable &table, const QString &conditions, const QString &path,
                    QString *error)
{
    return report::writeXlsxFile(path, error, [&table, &conditions](lxw_workbook *book) {
        lxw_worksheet *sheet = workbook_add_worksheet(book, "统计");
        lxw_format *heading = workbook_add_format(book);
        format_set_bold(heading);
        format_set_font_size(heading, 16);
        worksheet_write_string(sheet, 0, 0, "统计表", heading);
        worksheet_write_string(sheet, 1, 0, conditions.toUtf8().constData(), nullptr);
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        format_set_align(bold, LXW_ALIGN_CENTER);
        // Plain and bold (subtotal and total rows) formats of each column.
        QList<lxw_format *> formats[2];
        for (int strong = 0; strong < 2; ++strong) {
            formats[strong] << nullptr; // group columns: text
            for (const char *numberFormat : figureFormats) {
                lxw_format *format = workbook_add_format(book);
                format_set_num_format(format, numberFormat);
                if (strong)
                    format_set_bold(format);
                formats[strong] << format;
            }
        }
        lxw_format *boldText = workbook_add_format(book);
        format_set_bold(boldText);
        formats[1][0] = boldText;
        for (qsizetype c = 0; c < table.titles.size(); ++c) {
            worksheet_write_string(sheet, headingRows, c, table.titles[c].toUtf8().constData(), bold);
            worksheet_set_column(sheet, c, c, c < table.groupColumns ? 16 : 14, nullptr);
        }
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            const QStringList &row = table.rows[r];
            const int strong = table.kinds.value(r) == StatsRowKind::Group ? 0 : 1;
            const lxw_row_t at = lxw_row_t(headingRows + 1 + r);
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (c < table.groupColumns)
                    worksheet_write_string(sheet, at, c, row[c].toUtf8().constData(), formats[strong][0]);
                else
                    worksheet_write_number(sheet, at, c, row[c].toDouble(),
                                           formats[strong][1 + c - table.groupColumns]);
            }
        }
    });
}

bool writeStatsPdf(const StatsTable &table, const QString &conditions, const QString &path,
                   QString *error, const QDateTime &preparedAt)
{
    const report::ReportTemplate reportTemplate = tableTemplate(table);
    report::ReportData data;
    data.rowCount = int(table.rows.size());
    data.field = [&table](int row, const QString &field) -> QVariant {
        const int column = field.toInt();
        const QString text = table.rows.at(row).value(column);
        const int figure = column - table.groupColumns;
        return figure >= 0 && isGroupedFigure(figure) ? groupedDigits(text) : text;
    };
    data.variable = [&table, &conditions](const QString &name, QString *value) {
        if (name == QStringLiteral("条件")) {
            *value = conditions;
            return true;
        }
        if (name.startsWith(QLatin1String("title"))) {
            *value = table.titles.value(name.mid(5).toInt());
            return true;
        }
        return false;
    };
    const report::BandedReport report(reportTemplate, data, preparedAt);
    return report::writeReportPdf(report, reportTemplate, path, QStringLiteral("统计表"), error);
}

} // namespace tesvane::stats
