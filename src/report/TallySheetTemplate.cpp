#include "TallySheetTemplate.h"

#include "data/Names.h"

namespace tesvane::report {

namespace {

constexpr Qt::Alignment centred = Qt::AlignCenter;
constexpr Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment rightMiddle = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment leftTop = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment centreMiddle = Qt::AlignHCenter | Qt::AlignVCenter;

Memo text(const char *name, const QString &text, double left, double top, double width,
          double height, Frame frame, Qt::Alignment alignment)
{
    return placedMemo(QString::fromLatin1(name), text, left, top, width, height, frame, alignment);
}

Memo withFont(Memo memo, const QString &family, int pixels, bool bold = false)
{
    memo.fontFamily = family;
    memo.fontPixels = pixels;
    memo.bold = bold;
    return memo;
}

Memo withFormat(Memo memo, const QString &format)
{
    memo.displayFormat = format;
    return memo;
}

// A cell of the data row: framed, 10 mm high, printing a field.
Memo fieldCell(const char *name, const QString &field, double left, double width,
               const QString &format, Qt::Alignment horizontal)
{
    Memo memo = text(name, {}, left, 0, width, 10.0, Frame::All, horizontal | Qt::AlignVCenter);
    memo.field = field;
    memo.displayFormat = format;
    // Right-aligned numbers keep a wider inner margin than the species.
    memo.gapX = horizontal == Qt::AlignRight ? 4 : 2;
    return memo;
}

Memo footerCell(const char *name, const QString &content, double left, double width,
                Qt::Alignment alignment)
{
    return text(name, content, left, 8.0, width, 5.0, Frame::None, alignment);
}

ReportTemplate makeTemplate()
{
    namespace names = data::names;
    const QString f1 = QStringLiteral("%2.1f");
    const QString f2 = QStringLiteral("%2.2f");
    const QString f4 = QStringLiteral("%2.4f");

    Band header{QStringLiteral("PageHeader1"), BandKind::PageHeader, 55.0, {
        withFont(text("Memo21", QStringLiteral("[标题]"), 20.0, 5.0, 150.1, 20.7, Frame::None, centred),
                 QStringLiteral("方正小标宋简体"), 29, true),
        text("Memo18", QStringLiteral("客户名称：[客户] "), 11.0, 27.0, 63.8, 6.0, Frame::None, leftMiddle),
        text("Memo3", QStringLiteral("订单编号：[订单编号]"), 108.0, 27.0, 70.8, 6.0, Frame::None, rightMiddle),
        withFont(text("Memo1", QStringLiteral("材种"), 10.0, 35.0, 20.0, 20.0, Frame::All, centred),
                 QStringLiteral("黑体"), 15),
        text("Memo22", QStringLiteral("[规格]"), 30.0, 35.0, 60.0, 10.0, Frame::All, centred),
        text("Memo26", QStringLiteral("[数量]"), 90.0, 35.0, 45.0, 10.0, Frame::All, centred),
        text("Memo27", QStringLiteral("[金额]"), 135.0, 35.0, 45.0, 10.0, Frame::All, centred),
        text("Memo23", QStringLiteral("长度M"), 30.0, 45.0, 20.0, 10.0, Frame::All, centred),
        text("Memo24", QStringLiteral("径级CM\n宽度"), 50.0, 45.0, 20.0, 10.0, Frame::All, centred),
        text("Memo25", QStringLiteral("厚度CM"), 70.0, 45.0, 20.0, 10.0, Frame::All, centred),
        text("Memo11", QStringLiteral("根块"), 90.0, 45.0, 20.0, 10.0, Frame::All, centred),
        text("Memo12", QStringLiteral("材积M3"), 110.0, 45.0, 25.0, 10.0, Frame::All, centred),
        text("Memo13", QStringLiteral("单价"), 135.0, 45.0, 20.0, 10.0, Frame::All, centred),
        text("Memo14", QStringLiteral("[价值]"), 155.0, 45.0, 25.0, 10.0, Frame::All, centred),
    }};

    Band data{QStringLiteral("MasterData1"), BandKind::MasterData, 10.0, {
        fieldCell("Memo2", names::lineSpecies, 10.0, 20.0, {}, Qt::AlignHCenter),
        fieldCell("Memo4", names::length, 30.0, 20.0, f1, Qt::AlignRight),
        fieldCell("Memo5", names::diameter, 50.0, 20.0, {}, Qt::AlignRight),
        fieldCell("Memo6", names::height, 70.0, 20.0, {}, Qt::AlignRight),
        fieldCell("Memo7", names::pieces, 90.0, 20.0, {}, Qt::AlignRight),
        fieldCell("Memo8", names::volume, 110.0, 25.0, f4, Qt::AlignRight),
        fieldCell("Memo9", names::unitPrice, 135.0, 20.0, f2, Qt::AlignRight),
        fieldCell("Memo10", names::value, 155.0, 25.0, f2, Qt::AlignRight),
    }};

    Band summary{QStringLiteral("ReportSummary1"), BandKind::ReportSummary, 37.0, {
        text("Memo19", QStringLiteral("合计"), 10.0, 0, 80.0, 10.0, Frame::All, centred),
        text("Memo20", QStringLiteral("[总根数]"), 90.0, 0, 20.0, 10.0, Frame::All, centred),
        withFormat(text("Memo15", QStringLiteral("[总材积]"), 110.0, 0, 25.0, 10.0, Frame::All, centred), f4),
        withFormat(withFont(text("Memo16", {}, 135.0, 0, 20.0, 10.0, Frame::All, rightMiddle),
                            QStringLiteral("宋体"), 13),
                   f2),
        withFormat(text("Memo17", QStringLiteral("[总价值]"), 155.0, 0, 25.0, 10.0, Frame::All, centred), f2),
        text("Memo36", QStringLiteral("制表单位：[单位]"), 10.0, 16.0, 99.8, 6.0, Frame::None, leftMiddle),
        text("Memo34", QStringLiteral("出单日期：[date]  [time]"), 10.0, 29.0, 63.8, 6.0, Frame::None, leftMiddle),
        text("Memo32", QStringLiteral("[签字]"), 111.0, 30.0, 19.0, 5.0, Frame::None, leftTop),
        withFont(text("Memo33", {}, 132.0, 30.0, 48.0, 5.0, Frame::BottomOnly, leftTop),
                 QStringLiteral("Arial"), 13),
    }};

    Band footer{QStringLiteral("PageFooter1"), BandKind::PageFooter, 14.0, {
        footerCell("Memo30", QStringLiteral("[第]"), 130.0, 7.0, leftTop),
        footerCell("Page", QStringLiteral("[Page#]"), 139.0, 10.0, centreMiddle),
        footerCell("Memo31", QStringLiteral("[页共]"), 150.0, 11.0, leftTop),
        footerCell("TotalPages", QStringLiteral("[TotalPages#]"), 163.0, 9.0, centreMiddle),
        footerCell("Memo35", QStringLiteral("[页]"), 173.0, 7.0, leftTop),
    }};

    ReportTemplate result;
    result.name = QStringLiteral("prt1");
    result.page.name = QStringLiteral("Page1");
    result.page.paper = QPageSize::A4;
    result.page.margins = QMarginsF(10, 10, 10, 10);
    result.bands = {header, data, summary, footer};
    return result;
}

} // namespace

const ReportTemplate &tallySheetTemplate()
{
    static const ReportTemplate instance = makeTemplate();
    return instance;
}

} // namespace tesvane::report
