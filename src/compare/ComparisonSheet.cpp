#include "ComparisonSheet.h"

#include "CompareText.h"
#include "SheetWords.h"
#include "report/SheetOutput.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>

#include <algorithm>

namespace tesvane::compare {

using report::Band;
using report::BandKind;
using report::Frame;
using report::Memo;
using report::ReportTemplate;

namespace {

constexpr double printableWidth = 277; // landscape A4 less 10 mm each side
constexpr double sizeWidth = 18;       // length, diameter
constexpr double piecesWidth = 14;
constexpr double widestVolume = 34;
constexpr double headingHeight = 12;
constexpr double rowHeight = 7;
constexpr double noteHeight = 5;
// Room for a long gain ("9.908 m³/千板英尺") in a narrow column to take two
// lines at a readable size rather than one line of tiny text.
constexpr double gainHeight = 10;

const QString lengthField = QStringLiteral("length");
const QString diameterField = QStringLiteral("diameter");
const QString piecesField = QStringLiteral("pieces");

// The sheet's words, Chinese as written here or in the active translation.
struct SheetText
{
    Q_DECLARE_TR_FUNCTIONS(ComparisonSheet)
};

QString columnField(qsizetype column)
{
    return QStringLiteral("c%1").arg(column);
}

// The sheet's text is 12 pixels unless told otherwise.
Memo memo(const QString &name, const QString &text, double left, double top, double width,
          double height, Frame frame, Qt::Alignment alignment, int pixels = 12, bool bold = false)
{
    return report::placedMemo(name, text, left, top, width, height, frame, alignment, pixels, bold);
}

Memo fieldCell(const QString &field, double left, double width)
{
    Memo m = memo(field, {}, left, 0, width, rowHeight, Frame::All,
                  Qt::AlignRight | Qt::AlignVCenter);
    m.field = field;
    m.gapX = 4;
    return m;
}

QString heading(const ScaleComparison &comparison, const CompareColumn &column)
{
    switch (column.source) {
    case ColumnSource::StoredGb:
        return SheetText::tr("国标材积") + QStringLiteral("\nm³");
    case ColumnSource::Declared: {
        QString title = SheetText::tr("来货材积");
        if (!comparison.supplierScale.isEmpty())
            title += SheetText::tr("（%1）").arg(comparison.supplierScale);
        return title + QLatin1Char('\n') + unitWords(column.unit);
    }
    case ColumnSource::Scale:
        break;
    }
    return scaleTitleText(column.scale->info()) + QLatin1Char('\n') + unitWords(column.unit);
}

struct Columns
{
    double volumeWidth = widestVolume;
    double left(qsizetype column) const
    {
        return 2 * sizeWidth + piecesWidth + double(column) * volumeWidth;
    }
};

// The notes, and the contract price with its conversion when one was given.
QStringList sheetNotes(const ScaleComparison &comparison)
{
    QStringList notes = comparisonNotes(comparison);
    const QString price = contractPriceText(comparison);
    if (!price.isEmpty())
        notes.prepend(price);
    return notes;
}

Columns columnsOf(const ScaleComparison &comparison)
{
    Columns columns;
    const double room = printableWidth - 2 * sizeWidth - piecesWidth;
    columns.volumeWidth = std::min(widestVolume, room / double(comparison.columns.size()));
    return columns;
}

} // namespace

ReportTemplate comparisonTemplate(const ScaleComparison &comparison, report::SheetLanguage language)
{
    const Columns columns = columnsOf(comparison);
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment rightMiddle = Qt::AlignRight | Qt::AlignVCenter;

    Band header{QStringLiteral("PageHeader1"), BandKind::PageHeader, 44, {
        memo(QStringLiteral("Company"), QStringLiteral("[单位]"), 0, 0, printableWidth, 9,
             Frame::None, centred, 18, true),
        memo(QStringLiteral("Title"), SheetText::tr("材积对照表"), 0, 9, printableWidth, 11,
             Frame::None, centred, 24, true),
        memo(QStringLiteral("Number"), SheetText::tr("订单编号：[订单编号]"), 0, 23, 100, 6,
             Frame::None, leftMiddle),
        memo(QStringLiteral("Customer"), SheetText::tr("客户名称：[客户]"), 100, 23, 100, 6,
             Frame::None, leftMiddle),
        memo(QStringLiteral("Date"), SheetText::tr("检尺日期：[检尺日期]"), 200, 23, 77, 6,
             Frame::None, rightMiddle),
    }};
    const double headTop = 44 - headingHeight;
    header.memos << memo(QStringLiteral("HeadLength"), SheetText::tr("长\nm"), 0, headTop,
                         sizeWidth, headingHeight, Frame::All, centred)
                 << memo(QStringLiteral("HeadDiameter"), SheetText::tr("径\ncm"), sizeWidth,
                         headTop, sizeWidth, headingHeight, Frame::All, centred)
                 << memo(QStringLiteral("HeadPieces"), SheetText::tr("根"), 2 * sizeWidth,
                         headTop, piecesWidth, headingHeight, Frame::All, centred);
    Band data{QStringLiteral("MasterData1"), BandKind::MasterData, rowHeight, {
        fieldCell(lengthField, 0, sizeWidth),
        fieldCell(diameterField, sizeWidth, sizeWidth),
        fieldCell(piecesField, 2 * sizeWidth, piecesWidth),
    }};

    const QStringList notes = sheetNotes(comparison);
    const double notesTop = rowHeight + gainHeight + 3;
    Band summary{QStringLiteral("ReportSummary1"), BandKind::ReportSummary,
                 notesTop + noteHeight * double(notes.size() + 1) + 2, {
        memo(QStringLiteral("TotalLabel"), SheetText::tr("合计"), 0, 0, 2 * sizeWidth, rowHeight,
             Frame::All, centred),
        memo(QStringLiteral("TotalPieces"), report::sheetNumber(language, QString::number(comparison.totalPieces)), 2 * sizeWidth,
             0, piecesWidth, rowHeight, Frame::All, rightMiddle),
        memo(QStringLiteral("GainLabel"), SheetText::tr("涨方"), 0, rowHeight,
             2 * sizeWidth + piecesWidth, gainHeight, Frame::All, centred),
    }};

    for (qsizetype i = 0; i < comparison.columns.size(); ++i) {
        const CompareColumn &column = comparison.columns.at(i);
        const double left = columns.left(i);
        const double width = columns.volumeWidth;
        header.memos << memo(QStringLiteral("Head") + columnField(i), heading(comparison, column), left,
                             headTop, width, headingHeight, Frame::All, centred, 11);
        data.memos << fieldCell(columnField(i), left, width);
        Memo total = memo(QStringLiteral("Total") + columnField(i),
                          QStringLiteral("[total%1]").arg(i), left, 0, width, rowHeight,
                          Frame::All, rightMiddle);
        Memo gain = memo(QStringLiteral("Gain") + columnField(i), QStringLiteral("[gain%1]").arg(i),
                         left, rowHeight, width, gainHeight, Frame::All, rightMiddle, 10);
        total.gapX = gain.gapX = 4;
        gain.wrapWords = true;
        summary.memos << total << gain;
    }
    for (qsizetype i = 0; i < notes.size(); ++i)
        summary.memos << memo(QStringLiteral("Note%1").arg(i), QStringLiteral("[note%1]").arg(i), 0,
                              notesTop + noteHeight * double(i), printableWidth, noteHeight,
                              Frame::None, leftMiddle, 11);
    summary.memos << memo(QStringLiteral("Printed"),
                          SheetText::tr("制表单位：[单位]    出单日期：[date]  [time]"), 0,
                          notesTop + noteHeight * double(notes.size()) + 1, printableWidth,
                          noteHeight, Frame::None, leftMiddle, 11);

    Band footer{QStringLiteral("PageFooter1"), BandKind::PageFooter, 8, {
        memo(QStringLiteral("PageNumber"), SheetText::tr("第 [Page#] 页  共 [TotalPages#] 页"), 0,
             2, printableWidth, 5, Frame::None, centred, 11),
    }};

    ReportTemplate result;
    result.name = QStringLiteral("scaleComparison");
    result.page.name = QStringLiteral("Page1");
    result.page.paper = QPageSize::A4;
    result.page.landscape = true;
    result.page.margins = QMarginsF(10, 10, 10, 10);
    result.bands = {header, data, summary, footer};
    return result;
}

report::ReportData comparisonReportData(const ScaleComparison &comparison,
                                        report::SheetLanguage language, const QDateTime &preparedAt)
{
    report::ReportData data;
    data.rowCount = int(comparison.lines.size());
    data.field = [&comparison, language](int row, const QString &field) -> QVariant {
        const CompareLine &line = comparison.lines.at(row);
        if (field == lengthField)
            return storedNumberText(line.length);
        if (field == diameterField)
            return storedNumberText(line.diameter);
        if (field == piecesField)
            return storedNumberText(line.pieces);
        bool ok = false;
        const qsizetype index = field.mid(1).toLongLong(&ok);
        if (!ok || index < 0 || index >= comparison.columns.size())
            return {};
        const CompareColumn &column = comparison.columns.at(index);
        const CompareCell &cell = column.cells.at(row);
        if (cell.measured)
            return report::sheetNumber(language, cell.text());
        return column.source == ColumnSource::StoredGb ? QString() : refusedMark;
    };
    const QStringList notes = sheetNotes(comparison);
    auto column = [&comparison](const QString &index) -> const CompareColumn * {
        bool ok = false;
        const qsizetype i = index.toLongLong(&ok);
        return ok && i >= 0 && i < comparison.columns.size() ? &comparison.columns.at(i) : nullptr;
    };
    // An English sheet writes the printing date its own way.
    const QString printedDate = report::sheetDate(language, preparedAt.date());
    data.variable = [&comparison, notes, column, language, printedDate](const QString &name,
                                                                        QString *value) {
        if (name == QStringLiteral("单位"))
            *value = comparison.company;
        else if (name == QStringLiteral("订单编号"))
            *value = comparison.orderNumber;
        else if (name == QStringLiteral("客户"))
            *value = comparison.customer;
        else if (name == QStringLiteral("检尺日期"))
            *value = report::sheetDate(language, comparison.date);
        else if (name == QLatin1String("printedDate"))
            *value = printedDate;
        else if (name.startsWith(QLatin1String("note")))
            *value = notes.value(name.mid(4).toInt());
        else if (name.startsWith(QLatin1String("total")))
            *value = column(name.mid(5))
                         ? report::sheetNumber(language, column(name.mid(5))->totalText())
                         : QString();
        else if (name.startsWith(QLatin1String("gain")))
            *value = column(name.mid(4)) ? gainText(column(name.mid(4))->gain()) : QString();
        else
            return false;
        return true;
    };
    return data;
}

bool printComparison(QPagedPaintDevice *printer, const ScaleComparison &comparison,
                     const QDateTime &preparedAt, report::SheetLanguage language)
{
    const report::SheetTranslation translation(language);
    const report::BandedReport sheet(comparisonTemplate(comparison, language),
                                     comparisonReportData(comparison, language, preparedAt),
                                     preparedAt);
    return sheet.print(printer);
}

bool writeComparisonPdf(const ScaleComparison &comparison, const QString &path, QString *error,
                        const QDateTime &preparedAt, report::SheetLanguage language)
{
    const report::SheetTranslation translation(language);
    if (!translation.isLoaded()) {
        *error = QStringLiteral("无法载入英文译文");
        return false;
    }
    const ReportTemplate sheetTemplate = comparisonTemplate(comparison, language);
    const report::BandedReport sheet(sheetTemplate,
                                     comparisonReportData(comparison, language, preparedAt),
                                     preparedAt);
    return report::writeReportPdf(sheet, sheetTemplate, path,
                                  SheetText::tr("材积对照表 ") + comparison.orderNumber, error);
}

} // namespace tesvane::compare
