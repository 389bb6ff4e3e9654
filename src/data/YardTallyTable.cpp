#include "YardTallyTable.h"

#include "Names.h"
#include "Sql.h"

#include <QSqlQuery>

namespace tesvane::data {

namespace {

using namespace names;

const QString selectTally = QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = :id")
                                .arg(phoneTallyOrder, phoneTallyTable, phoneTallyId);
const QString insertTally = QStringLiteral("INSERT INTO [%1] ([%2], [%3]) VALUES (:id, :order)")
                                .arg(phoneTallyTable, phoneTallyId, phoneTallyOrder);

const QString selectLine = QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = :order AND [%4] = :id")
                               .arg(phoneLineStored, phoneLineTable, phoneLineOrder, phoneLineId);
const QString insertLine =
    QStringLiteral("INSERT INTO [%1] ([%2], [%3], [%4]) VALUES (:order, :id, :line)")
        .arg(phoneLineTable, phoneLineOrder, phoneLineId, phoneLineStored);
const QString selectPhoneId = QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = :line")
                                  .arg(phoneLineId, phoneLineTable, phoneLineStored);
const QString forgetStatement = QStringLiteral("UPDATE [%1] SET [%2] = NULL WHERE [%2] = :line")
                                    .arg(phoneLineTable, phoneLineStored);

const QString selectPhoneLines =
    QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = :order AND [%1] IS NOT NULL")
        .arg(phoneLineStored, phoneLineTable, phoneLineOrder);

const QString bundleStatement = QStringLiteral("UPDATE [%1] SET [%2] = :bundle WHERE [%3] = :id")
                                    .arg(lineTable, lineBundle, lineId);

// A line's columns in LineRow's order, then its bundle and phone id.
const QString selectLines =
    QStringLiteral("SELECT l.[%1], l.[%2], l.[%3], l.[%4], l.[%5], l.[%6], l.[%7], l.[%8], "
                   "l.[%9], l.[%10], l.[%11], p.[%12] FROM [%13] l LEFT JOIN [%14] p "
                   "ON p.[%15] = l.[%1] WHERE l.[%3] = :order ORDER BY l.[%1]")
        .arg(lineId, lineSpecies, lineOrderNumber, length, height, diameter, pieces, volume,
             unitPrice)
        .arg(value, lineBundle, phoneLineId, lineTable, phoneLineTable, phoneLineStored);

const QString selectKind = QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = :order")
                               .arg(orderKind, orderTable, orderNumber);
const QString selectPacking = QStringLiteral("SELECT 1 FROM [%1] WHERE [%2] = :order LIMIT 1")
                                  .arg(packingTable, lineOrderNumber);
const QString insertCheck = QStringLiteral("INSERT INTO [%1] ([%2], [%3]) VALUES (:tally, :packing)")
                                .arg(checkTable, checkTallyOrder, checkedPackingOrder);

const QString countStatement =
    QStringLiteral("UPDATE [%1] SET [%2] = [%2] + 1").arg(phoneChangeTable, phoneChangeCount);
const QString readCount = QStringLiteral("SELECT [%1] FROM [%2]").arg(phoneChangeCount, phoneChangeTable);

} // namespace

QString YardTallyTable::orderOfTally(const QString &phoneTallyId, QString *order, bool *found) const
{
    *found = false;
    return forEachRow(m_db, selectTally, {{QStringLiteral(":id"), phoneTallyId}},
                      [&](const QSqlQuery &row) {
                          *order = row.value(0).toString();
                          *found = true;
                      });
}

bool YardTallyTable::addTally(const QString &phoneTallyId, const QString &order, QString *error)
{
    return runWrite(m_db, insertTally,
                    {{QStringLiteral(":id"), phoneTallyId}, {QStringLiteral(":order"), order}},
                    error)
           == 1;
}

QString YardTallyTable::storedLine(const QString &order, const QString &phoneLineId,
                                   qint64 *lineId, bool *found) const
{
    *found = false;
    *lineId = 0;
    return forEachRow(m_db, selectLine,
                      {{QStringLiteral(":order"), order}, {QStringLiteral(":id"), phoneLineId}},
                      [&](const QSqlQuery &row) {
                          *lineId = row.value(0).isNull() ? 0 : row.value(0).toLongLong();
                          *found = true;
                      });
}

bool YardTallyTable::addLine(const QString &order, const QString &phoneLineId, qint64 lineId,
                             QString *error)
{
    return runWrite(m_db, insertLine,
                    {{QStringLiteral(":order"), order},
                     {QStringLiteral(":id"), phoneLineId},
                     {QStringLiteral(":line"), lineId}},
                    error)
           == 1;
}

QString YardTallyTable::phoneIdOf(qint64 lineId, QString *phoneLineId) const
{
    phoneLineId->clear();
    return forEachRow(m_db, selectPhoneId, {{QStringLiteral(":line"), lineId}},
                      [&](const QSqlQuery &row) { *phoneLineId = row.value(0).toString(); });
}

bool YardTallyTable::forgetLine(qint64 lineId, QString *error)
{
    return runWrite(m_db, forgetStatement, {{QStringLiteral(":line"), lineId}}, error) >= 0;
}

QString YardTallyTable::phoneLineIds(const QString &order, QList<qint64> *lineIds) const
{
    lineIds->clear();
    return forEachRow(m_db, selectPhoneLines, {{QStringLiteral(":order"), order}},
                      [&](const QSqlQuery &row) { lineIds->append(row.value(0).toLongLong()); });
}

bool YardTallyTable::setBundle(qint64 lineId, const QString &bundle, QString *error)
{
    const QVariant value = bundle.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(bundle);
    return runWrite(m_db, bundleStatement,
                    {{QStringLiteral(":bundle"), value}, {QStringLiteral(":id"), lineId}}, error)
           == 1;
}

QString YardTallyTable::readLines(const QString &order, QList<PhoneLineRow> *rows) const
{
    rows->clear();
    return forEachRow(m_db, selectLines, {{QStringLiteral(":order"), order}},
                      [&](const QSqlQuery &row) {
                          PhoneLineRow line;
                          line.line = {row.value(0).toLongLong(), row.value(2).toString(),
                                       row.value(1).toString(), row.value(3), row.value(4),
                                       row.value(5), row.value(6), row.value(7), row.value(8),
                                       row.value(9)};
                          line.bundle = row.value(10).toString();
                          line.phoneId = row.value(11).toString();
                          rows->append(line);
                      });
}

QString YardTallyTable::isLogOrder(const QString &order, bool *found, bool *log) const
{
    *found = false;
    *log = false;
    return forEachRow(m_db, selectKind, {{QStringLiteral(":order"), order}},
                      [&](const QSqlQuery &row) {
                          *found = true;
                          *log = row.value(0).toString() == logOrder;
                      });
}

QString YardTallyTable::hasPackingRows(const QString &order, bool *has) const
{
    *has = false;
    return forEachRow(m_db, selectPacking, {{QStringLiteral(":order"), order}},
                      [&](const QSqlQuery &) { *has = true; });
}

bool YardTallyTable::setChecks(const QString &tallyOrder, const QString &packingOrder,
                               QString *error)
{
    return runWrite(m_db, insertCheck,
                    {{QStringLiteral(":tally"), tallyOrder}, {QStringLiteral(":packing"), packingOrder}},
                    error)
           == 1;
}

bool YardTallyTable::countChange(QString *error)
{
    return runWrite(m_db, countStatement, {}, error) >= 0;
}

QString YardTallyTable::changeCount(qint64 *count) const
{
    *count = 0;
    return forEachRow(m_db, readCount, {},
                      [&](const QSqlQuery &row) { *count = row.value(0).toLongLong(); });
}

} // namespace tesvane::data
