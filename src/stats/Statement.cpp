#include "Statement.h"

#include "StatsText.h"
#include "data/Names.h"
#include "data/SystemTable.h"
#include "report/SheetOutput.h"

#include <QPagedPaintDevice>

namespace tesvane::stats {

namespace {

using report::Band;
using report::BandKind;
using report::Frame;
using report::Memo;

Memo memo(const char *name, const QString &text, double left, double top, double width,
          double height, Frame frame, Qt::Alignment alignment, int fontPixels = 15,
          bool bold = false)
{
    return report::placedMemo(QString::fromLatin1(name), text, left, top, width, height, frame,
                              alignment, fontPixels, bold);
}

// Column places of the order table: left and width in millimetres.
struct Column
{
    const char *heading;
    const char *field;
    double left;
    double width;
    Qt::Alignment alignment;
};

const Column columns[] = {
    {"检尺日期", "date", 0, 28, Qt::AlignHCenter},
    {"检尺码单号", "number", 28, 52, Qt::AlignHCenter},
    {"订单类型", "kind", 80, 25, Qt::AlignHCenter},
    {"根数", "pieces", 105, 22, Qt::AlignRight},
    {"材积", "volume", 127, 30, Qt::AlignRight},
    {"价值", "value", 157, 33, Qt::AlignRight},
};

report::ReportTemplate makeTemplate()
{
    constexpr Qt::Alignment centred = Qt::AlignCenter;
    constexpr Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr Qt::Alignment rightMiddle = Qt::AlignRight | Qt::AlignVCenter;

    Band header{QStringLiteral("PageHeader1"), BandKind::PageHeader, 52.0, {
        memo("Company", QStringLiteral("[单位名称]"), 0, 2, 190, 10, Frame::None, centred, 24, true),
        memo("Contact", QStringLiteral("[联系方式]"), 0, 12, 190, 6, Frame::None, centred, 13),
        memo("Title", QStringLiteral("对账单"), 0, 19, 190, 10, Frame::None, centred, 22, true),
        memo("Customer", QStringLiteral("客户：[客户]"), 0, 32, 110, 7, Frame::None, leftMiddle),
        memo("Period", QStringLiteral("期间：[期间]"), 100, 32, 90, 7, Frame::None, rightMiddle),
    }};
    Band data{QStringLiteral("MasterData1"), BandKind::MasterData, 8.0, {}};
    for (const Column &column : columns) {
        header.memos.append(memo("Heading", QString::fromUtf8(column.heading), column.left, 42,
                                 column.width, 10, Frame::All, centred));
        Memo cell = memo(column.field, {}, column.left, 0, column.width, 8, Frame::All,
                         column.alignment | Qt::AlignVCenter, 14);
        cell.field = QString::fromLatin1(column.field);
        cell.gapX = column.alignment == Qt::AlignRight ? 4 : 2;
        data.memos.append(cell);
    }
    Band summary{QStringLiteral("ReportSummary1"), BandKind::ReportSummary, 24.0, {
        memo("TotalTitle", QStringLiteral("合计（[订单数] 单）"), 0, 0, 105, 9, Frame::All, centred),
        memo("TotalPieces", QStringLiteral("[总根数]"), 105, 0, 22, 9, Frame::All, rightMiddle),
        memo("TotalVolume", QStringLiteral("[总材积]"), 127, 0, 30, 9, Frame::All, rightMiddle),
        memo("TotalValue", QStringLiteral("[总价值]"), 157, 0, 33, 9, Frame::All, rightMiddle),
        memo("Issued", QStringLiteral("出单日期：[date]  [time]"), 0, 14, 90, 6, Frame::None, leftMiddle),
    }};
    for (int i = 1; i < 4; ++i)
        summary.memos[i].gapX = 4;
    Band footer{QStringLiteral("PageFooter1"), BandKind::PageFooter, 12.0, {
        memo("PageCount", QStringLiteral("第 [Page#] 页 共 [TotalPages#] 页"), 0, 5, 190, 5,
             Frame::None, centred, 13),
    }};

    report::ReportTemplate result;
    result.name = QStringLiteral("statement");
    result.page.name = QStringLiteral("Page1");
    result.page.paper = QPageSize::A4;
    result.page.margins = QMarginsF(10, 10, 10, 10);
    result.bands = {header, data, summary, footer};
    return result;
}

QString documentTitle(const Statement &statement)
{
    return QStringLiteral("对账单 %1 %2").arg(statement.customer, statement.periodText());
}

} // namespace

QString Statement::periodText() const
{
    const QString format = data::names::dateFormat;
    if (!from.isValid() && !to.isValid())
        return QStringLiteral("全部日期");
    const QString start = from.isValid() ? from.toString(format) : QStringLiteral("最早");
    const QString end = to.isValid() ? to.toString(format) : QStringLiteral("最近");
    return start + QStringLiteral(" 至 ") + end;
}

bool loadStatement(const QSqlDatabase &db, const QString &customer, const QDate &from,
                   const QDate &to, Statement *statement, QString *error)
{
    Statement out;
    out.customer = customer;
    out.from = from;
    out.to = to;
    data::SystemRow system;
    const QString systemError = data::SystemTable(db).read(&system);
    if (!systemError.isEmpty()) {
        *error = systemError;
        return false;
    }
    out.company = system.companyName;
    out.address = system.companyAddress;
    out.phone = system.contactPhone;

    StatsFilter filter;
    filter.customer = customer;
    filter.from = from;
    filter.to = to;
    const QString listError = listOrders(db, filter, {}, &out.orders);
    if (!listError.isEmpty()) {
        *error = listError;
        return false;
    }
    for (const OrderRow &row : std::as_const(out.orders)) {
        out.total.orders += 1;
        out.total.pieces += row.figures.pieces;
        out.total.volume += row.figures.volume;
        out.total.value += row.figures.value;
    }
    *statement = out;
    return true;
}

const report::ReportTemplate &statementTemplate()
{
    static const report::ReportTemplate instance = makeTemplate();
    return instance;
}

report::ReportData statementData(const Statement &statement)
{
    report::ReportData data;
    data.rowCount = int(statement.orders.size());
    data.field = [&statement](int row, const QString &field) -> QVariant {
        const OrderRow &order = statement.orders.at(row);
        if (field == QLatin1String("date"))
            return order.date;
        if (field == QLatin1String("number"))
            return order.number;
        if (field == QLatin1String("kind"))
            return order.kind;
        if (field == QLatin1String("pieces"))
            return QString::number(order.figures.pieces);
        if (field == QLatin1String("volume"))
            return volumeText(order.figures.volume);
        if (field == QLatin1String("value"))
            return valueText(order.figures.value);
        return {};
    };
    data.variable = [&statement](const QString &name, QString *value) {
        if (name == QStringLiteral("单位名称"))
            *value = statement.company;
        else if (name == QStringLiteral("联系方式")) {
            QStringList parts;
            if (!statement.address.isEmpty())
                parts << QStringLiteral("地址：") + statement.address;
            if (!statement.phone.isEmpty())
                parts << QStringLiteral("电话：") + statement.phone;
            *value = parts.join(QStringLiteral("    "));
        } else if (name == QStringLiteral("客户"))
            *value = statement.customer;
        else if (name == QStringLiteral("期间"))
            *value = statement.periodText();
        else if (name == QStringLiteral("订单数"))
            *value = QString::number(statement.total.orders);
        else if (name == QStringLiteral("总根数"))
            *value = QString::number(statement.total.pieces);
        else if (name == QStringLiteral("总材积"))
            *value = volumeText(statement.total.volume);
        else if (name == QStringLiteral("总价值"))
            *value = valueText(statement.total.value);
        else
            return false;
        return true;
    };
    return data;
}

bool printStatement(QPagedPaintDevice *printer, const Statement &statement, const QDateTime &preparedAt)
{
    const report::BandedReport report(statementTemplate(), statementData(statement), preparedAt);
    return report.print(printer);
}

bool writeStatementPdf(const Statement &statement, const QString &path, QString *error,
                       const QDateTime &preparedAt)
{
    const report::BandedReport report(statementTemplate(), statementData(statement), preparedAt);
    return report::writeReportPdf(report, statementTemplate(), path, documentTitle(statement), error);
}

} // namespace tesvane::stats
