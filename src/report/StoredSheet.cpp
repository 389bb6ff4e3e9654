#include "StoredSheet.h"

#include "data/Names.h"
#include "data/Sql.h"
#include "rules/Fixed4.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tesvane::report {

namespace {

const QString selectSystemTexts =
    QStringLiteral("SELECT [报表标题], [单位名称] FROM [系统表] WHERE [编号] = 1");

const QString selectLines = QStringLiteral(
    "SELECT [材种], [长], [径], [高], [根], [材积], [单价], [价值] FROM [详单表] "
    "WHERE [订单编号] = :number ORDER BY [ID]");

const QString selectHeader = QStringLiteral(
    "SELECT [订单类型], [客户名称], [检尺日期], [经手人], [材种] FROM [码单表] "
    "WHERE [检尺码单号] = :number");

// A stored empty value reads as null, so that it prints empty.
QVariant stored(const QSqlQuery &query, int column)
{
    const QVariant value = query.value(column);
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return {};
    return value;
}

} // namespace

bool readSystemTexts(const QSqlDatabase &db, SystemTexts *texts, QString *error)
{
    QSqlQuery query(db);
    if (!data::prepare(query, selectSystemTexts, error) || !data::exec(query, error))
        return false;
    *texts = {};
    if (query.next()) {
        texts->title = query.value(0).toString();
        texts->company = query.value(1).toString();
    }
    return true;
}

bool readStoredLines(const QSqlDatabase &db, const QString &orderNumber, QList<SheetLine> *lines,
                     QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!data::prepare(query, selectLines, error))
        return false;
    query.bindValue(QStringLiteral(":number"), orderNumber);
    if (!data::exec(query, error))
        return false;
    lines->clear();
    while (query.next()) {
        lines->append({query.value(0).toString(), stored(query, 1), stored(query, 2),
                       stored(query, 3), stored(query, 4), stored(query, 5), stored(query, 6),
                       stored(query, 7)});
    }
    return true;
}

void setTotalsFromLines(TallySheet *sheet)
{
    qint64 pieces = 0;
    rules::Fixed4 volume;
    rules::Fixed4 value;
    for (const SheetLine &line : std::as_const(sheet->lines)) {
        pieces += line.pieces.toLongLong();
        volume += rules::Fixed4::fromNumber(line.volume.toDouble());
        value += rules::Fixed4::fromNumber(line.value.toDouble());
    }
    sheet->totalPieces = QString::number(pieces);
    sheet->totalVolume = volume.generalText();
    sheet->totalValue = value.generalText();
}

std::optional<TallySheet> loadStoredSheet(const QSqlDatabase &db, const QString &orderNumber,
                                          bool *notFound, QString *error)
{
    *notFound = false;
    TallySheet sheet;
    sheet.orderNumber = orderNumber;

    QSqlQuery header(db);
    if (!data::prepare(header, selectHeader, error))
        return std::nullopt;
    header.bindValue(QStringLiteral(":number"), orderNumber);
    if (!data::exec(header, error))
        return std::nullopt;
    const bool hasHeader = header.next();
    if (hasHeader) {
        sheet.orderKind = header.value(0).toString();
        sheet.customer = header.value(1).toString();
        sheet.date = header.value(2).toString();
        sheet.handler = header.value(3).toString();
        sheet.species = header.value(4).toString();
    }

    if (!readStoredLines(db, orderNumber, &sheet.lines, error))
        return std::nullopt;
    if (!hasHeader && sheet.lines.isEmpty()) {
        *notFound = true;
        return std::nullopt;
    }

    SystemTexts system;
    if (!readSystemTexts(db, &system, error))
        return std::nullopt;
    sheet.title = system.title;
    sheet.company = system.company;
    setTotalsFromLines(&sheet);
    return sheet;
}

} // namespace tesvane::report
