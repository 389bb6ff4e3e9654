#include "ReceivingSheet.h"

#include "ReceivingText.h"
#include "compare/ScaleComparison.h"
#include "compare/SheetWords.h"
#include "report/SheetOutput.h"

#include <QCoreApplication>
#include <QHash>
#include <QPagedPaintDevice>

#include <memory>

namespace tesvane::receiving {

using report::Band;
using report::BandKind;
using report::Frame;
using report::Memo;
using report::ReportData;
using report::ReportTemplate;
using report::SheetLanguage;

namespace {

constexpr double printableWidth = 277; // landscape A4 less 10 mm each side
constexpr double headerHeight = 50;
constexpr double headingHeight = 12;
constexpr double rowHeight = 7;
constexpr double noteHeight = 5;

// The sheet's words, Chinese as written here or in the active translation.
struct SheetText
{
    Q_DECLARE_TR_FUNCTIONS(ReceivingSheet)
};

// The sheet's text is 12 pixels unless told otherwise.
Memo memo(const QString &name, const QString &text, double left, double top, double width,
          double height, Frame frame, Qt::Alignment alignment, int pixels = 12, bool bold = false)
{
    return report::placedMemo(name, text, left, top, width, height, frame, alignment, pixels, bold);
}

ReportTemplate makeTemplate(const ReceivingCheck &check, const SheetOptions &options)
{
    const QList<ReceivingColumn> columns = receivingColumns(check);
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment rightMiddle = Qt::AlignRight | Qt::AlignVCenter;

    // Outside texts (names, numbers) go in as variables: a bracket in them
    // must not read as a name.
    Band header{QStringLiteral("PageHeader1"), BandKind::PageHeader, headerHeight, {
        memo(QStringLiteral("Company"), QStringLiteral("[company]"), 0, 0, printableWidth, 9,
             Frame::None, centred, 18, true),
        memo(QStringLiteral("Title"), SheetText::tr("到货核对单"), 0, 9, printableWidth, 11, Frame::None,
             centred, 24, true),
        memo(QStringLiteral("Packing"), SheetText::tr("来货码单：%1").arg(QStringLiteral("[packing]")), 0, 22,
             100, 6, Frame::None, leftMiddle),
        memo(QStringLiteral("Customer"), SheetText::tr("客户名称：%1").arg(QStringLiteral("[customer]")), 100,
             22, 100, 6, Frame::None, leftMiddle),
        memo(QStringLiteral("Date"), SheetText::tr("日期：%1").arg(QStringLiteral("[orderDate]")), 200, 22, 77, 6,
             Frame::None, rightMiddle),
        memo(QStringLiteral("Tallies"), SheetText::tr("核对订单：%1").arg(QStringLiteral("[tallies]")), 0, 28,
             200, 6, Frame::None, leftMiddle),
        memo(QStringLiteral("Scale"), SheetText::tr("来货检尺法：%1").arg(QStringLiteral("[scale]")), 200, 28,
             77, 6, Frame::None, rightMiddle),
    }};
    Band data{QStringLiteral("MasterData1"), BandKind::MasterData, rowHeight, {}};
    const QStringList notes = receivingNotes(check, options);
    const double notesTop = 2 * rowHeight + 3;
    Band summary{QStringLiteral("ReportSummary1"), BandKind::ReportSummary,
                 notesTop + noteHeight * double(notes.size() + 1) + 2, {}};

    const double headTop = headerHeight - headingHeight;
    double left = 0;
    for (const ReceivingColumn &column : columns) {
        header.memos << memo(QStringLiteral("Head_") + column.field, column.heading, left, headTop,
                             column.width, headingHeight, Frame::All, centred, 11);
        const bool text = column.field == QLatin1String("bundle") || column.field == QLatin1String("mark");
        Memo cell = memo(column.field, {}, left, 0, column.width, rowHeight, Frame::All,
                         text ? leftMiddle : rightMiddle);
        cell.field = column.field;
        cell.gapX = 4;
        data.memos << cell;
        const QString total = column.field == QLatin1String("bundle")
                                  ? SheetText::tr("合计")
                                  : receivingCellText(check, options, check.total, column.field);
        Memo totalCell = memo(QStringLiteral("Total_") + column.field, total, left, 0, column.width,
                              rowHeight, Frame::All, text ? leftMiddle : rightMiddle, 12,
                              true);
        totalCell.gapX = 4;
        summary.memos << totalCell;
        left += column.width;
    }
    QString claim;
    if (options.price) {
        const auto value = check.claim(*options.price);
        claim = SheetText::tr("合同单价 %1 / %2，差额价值：%3")
                    .arg(report::sheetNumber(options.language, moneyText(*options.price)),
                         priceUnitWords(check.unit()),
                         value ? report::sheetNumber(options.language, moneyText(value)) : SheetText::tr("无法计算"));
    }
    summary.memos << memo(QStringLiteral("Claim"), claim, 0, rowHeight + 1, printableWidth,
                          rowHeight, Frame::None, leftMiddle, 12, true);
    for (qsizetype i = 0; i < notes.size(); ++i)
        summary.memos << memo(QStringLiteral("Note%1").arg(i), QStringLiteral("[note%1]").arg(i), 0,
                              notesTop + noteHeight * double(i), printableWidth, noteHeight,
                              Frame::None, leftMiddle, 11);
    summary.memos << memo(QStringLiteral("Printed"),
                          SheetText::tr("制表单位：%1    出单日期：%2").arg(QStringLiteral("[company]"), QStringLiteral("[printed]")),
                          0, notesTop + noteHeight * double(notes.size()) + 1, printableWidth,
                          noteHeight, Frame::None, leftMiddle, 11);

    Band footer{QStringLiteral("PageFooter1"), BandKind::PageFooter, 8, {
        memo(QStringLiteral("PageNumber"), SheetText::tr("第 [Page#] 页  共 [TotalPages#] 页"), 0, 2,
             printableWidth, 5, Frame::None, centred, 11),
    }};

    ReportTemplate result;
    result.name = QStringLiteral("receivingCheck");
    result.page.name = QStringLiteral("Page1");
    result.page.paper = QPageSize::A4;
    result.page.landscape = true;
    result.page.margins = QMarginsF(10, 10, 10, 10);
    result.bands = {header, data, summary, footer};
    return result;
}

// The rows; texts are made while the sheet's translation is active.
ReportData reportData(const ReceivingCheck &check, const SheetOptions &options,
                              const QDateTime &preparedAt)
{
    ReportData data;
    data.rowCount = int(check.bundles.size());
    data.field = [&check, options](int row, const QString &field) -> QVariant {
        return receivingCellText(check, options, check.bundles.at(row), field);
    };
    const QString printed = options.language == SheetLanguage::Chinese
                                ? preparedAt.toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss"))
                                : report::sheetDate(options.language, preparedAt.date())
                                      + preparedAt.toString(QStringLiteral("  HH:mm:ss"));
    const QString scale = check.declared.scale ? compare::scaleTitleText(check.declared.scale->info())
                                               : check.declared.scaleName;
    const QHash<QString, QString> values{
        {QStringLiteral("company"), check.company},
        {QStringLiteral("packing"), check.packingOrder},
        {QStringLiteral("customer"), check.customer},
        // "date" alone is the printing date.
        {QStringLiteral("orderDate"), report::sheetDate(options.language, check.date)},
        {QStringLiteral("tallies"),
         check.tallies.isEmpty() ? SheetText::tr("（无）") : check.tallies.join(QStringLiteral(", "))},
        {QStringLiteral("scale"), scale},
        {QStringLiteral("printed"), printed},
    };
    const QStringList notes = receivingNotes(check, options);
    data.variable = [values, notes](const QString &name, QString *value) {
        if (name.startsWith(QLatin1String("note"))) {
            *value = notes.value(name.mid(4).toInt());
            return true;
        }
        const auto found = values.constFind(name);
        if (found == values.constEnd())
            return false;
        *value = *found;
        return true;
    };
    return data;
}

} // namespace

QList<ReceivingColumn> receivingColumns(const ReceivingCheck &check)
{
    const QString unit = compare::unitWords(check.unit());
    return {
        {QStringLiteral("bundle"), SheetText::tr("捆号"), 30},
        {QStringLiteral("dpieces"), SheetText::tr("来货根数"), 22},
        {QStringLiteral("rpieces"), SheetText::tr("实收根数"), 22},
        {QStringLiteral("pdiff"), SheetText::tr("根数差"), 20},
        {QStringLiteral("dvolume"), SheetText::tr("来货材积") + QLatin1Char('\n') + unit, 30},
        {QStringLiteral("rvolume"), SheetText::tr("实收材积") + QLatin1Char('\n') + unit, 30},
        {QStringLiteral("vdiff"), SheetText::tr("差额") + QLatin1Char('\n') + unit, 28},
        {QStringLiteral("percent"), SheetText::tr("差额 %"), 22},
        {QStringLiteral("gb"), SheetText::tr("国标材积") + QStringLiteral("\nm³"), 30},
        {QStringLiteral("mark"), SheetText::tr("核对"), 43},
    };
}

QString receivingCellText(const ReceivingCheck &check, const SheetOptions &options,
                          const BundleCheck &bundle, const QString &field)
{
    const SheetLanguage language = options.language;
    auto number = [language](const QString &plain) { return report::sheetNumber(language, plain); };
    auto volume = [&](const rules::Fixed4 &value) { return number(check.volumeText(value)); };
    if (field == QLatin1String("bundle"))
        return bundleName(bundle.bundle);
    if (field == QLatin1String("dpieces"))
        return bundle.declared ? number(QString::number(bundle.declaredPieces)) : QString();
    if (field == QLatin1String("rpieces"))
        return bundle.received ? number(QString::number(bundle.receivedPieces)) : QString();
    if (field == QLatin1String("pdiff"))
        return number(QString::number(bundle.pieceDifference()));
    if (field == QLatin1String("dvolume"))
        return bundle.declared && bundle.declaredVolumeKnown ? volume(bundle.declaredVolume) : QString();
    if (field == QLatin1String("rvolume"))
        return bundle.received && bundle.receivedVolumeKnown ? volume(bundle.receivedVolume) : QString();
    if (field == QLatin1String("vdiff"))
        return bundle.volumesKnown() ? volume(bundle.difference()) : QString();
    if (field == QLatin1String("percent"))
        return percentText(bundle.differencePercent());
    if (field == QLatin1String("gb"))
        return bundle.received && bundle.gbVolumeKnown ? number(bundle.gbVolume.fixedText(4)) : QString();
    if (field == QLatin1String("mark"))
        return markText(bundle.mark(options.tolerancePercent));
    return {};
}

QStringList receivingNotes(const ReceivingCheck &check, const SheetOptions &options)
{
    QStringList notes;
    const QString scale = check.declared.scale ? compare::scaleTitleText(check.declared.scale->info())
                                               : check.declared.scaleName;
    if (check.declared.scale)
        notes << SheetText::tr("实收材积按来货检尺法（%1）由实收尺寸计算；国标材积按国家标准计算。").arg(scale);
    else
        notes << SheetText::tr("来货码单的检尺法“%1”不是本程序的尺规：只核对根数。").arg(check.declared.scaleName);
    notes << SheetText::tr("差额 = 实收 − 来货，负数为短少，正数为溢余；超出 %1% 的标为短少或溢余。")
                 .arg(report::sheetNumber(options.language, QString::number(options.tolerancePercent)));
    if (check.declaredRowsMeasured > 0)
        notes << SheetText::tr("码单中 %1 行未列材积，按其尺寸以来货检尺法计算。").arg(check.declaredRowsMeasured);
    if (check.receivedLinesRefused > 0)
        notes << SheetText::tr("实收 %1 行的尺寸不在来货检尺法范围内，其捆的实收材积未计。")
                     .arg(check.receivedLinesRefused);
    return notes;
}

QString priceUnitWords(rules::scales::VolumeUnit unit)
{
    if (rules::scales::unitsPerPrice(unit) > 1)
        return SheetText::tr("千板英尺");
    return compare::unitWords(unit);
}

QString markText(BundleMark mark)
{
    switch (mark) {
    case BundleMark::None:
        return {};
    case BundleMark::Short:
        return SheetText::tr("短少");
    case BundleMark::Over:
        return SheetText::tr("溢余");
    case BundleMark::NotReceived:
        return SheetText::tr("未到货");
    case BundleMark::NotDeclared:
        return SheetText::tr("码单中没有");
    }
    return {};
}

QString bundleName(const QString &bundle)
{
    return bundle.isEmpty() ? SheetText::tr("无捆号") : bundle;
}

ReportTemplate receivingTemplate(const ReceivingCheck &check, const SheetOptions &options)
{
    const report::SheetTranslation translation(options.language);
    return makeTemplate(check, options);
}

bool printReceiving(QPagedPaintDevice *printer, const ReceivingCheck &check,
                    const SheetOptions &options, const QDateTime &preparedAt)
{
    const report::SheetTranslation translation(options.language);
    const report::BandedReport sheet(makeTemplate(check, options),
                                     reportData(check, options, preparedAt), preparedAt);
    return sheet.print(printer);
}

bool writeReceivingPdf(const ReceivingCheck &check, const SheetOptions &options, const QString &path,
                       QString *error, const QDateTime &preparedAt)
{
    const report::SheetTranslation translation(options.language);
    if (!translation.isLoaded()) {
        *error = QStringLiteral("无法载入英文译文");
        return false;
    }
    const ReportTemplate sheetTemplate = makeTemplate(check, options);
    const report::BandedReport sheet(sheetTemplate, reportData(check, options, preparedAt), preparedAt);
    return report::writeReportPdf(sheet, sheetTemplate, path,
                                  SheetText::tr("到货核对单 ") + check.packingOrder, error);
}

} // namespace tesvane::receiving
