#include "OrderTable.h"

#include "Names.h"
#include "Sql.h"

#include <QSqlQuery>

namespace tesvane::data {

namespace {

using namespace names;

const QString table = bracketed(orderTable);

const QString selectHeader =
    QStringLiteral("SELECT * FROM %1 WHERE [%2] = :number").arg(table, orderNumber);

// A row when any header or line carries the number.
const QString numberInUseStatement =
    QStringLiteral("SELECT 1 FROM %1 WHERE [%2] = :header "
                   "UNION ALL SELECT 1 FROM [%3] WHERE [%4] = :line LIMIT 1")
        .arg(table, orderNumber, lineTable, lineOrderNumber);

const QString insertStatement =
    QStringLiteral("INSERT INTO %1 (%2) VALUES (:pieces, :species, :volume, :value, :kind, "
                   ":number, :date, :handler, :customer)")
        .arg(table, bracketedList({totalPieces, species, totalVolume, totalValue, orderKind,
                                   orderNumber, orderDate, handler, customer}));

const QString rewriteStatement =
    QStringLiteral("UPDATE %1 SET [%2] = :date, [%3] = :customer, [%4] = :handler, "
                   "[%5] = :number, [%6] = :species, [%7] = :value, [%8] = :volume, "
                   "[%9] = :pieces WHERE [%5] = :key")
        .arg(table, orderDate, customer, handler, orderNumber, species, totalValue, totalVolume,
             totalPieces);

const QString deleteStatement =
    QStringLiteral("DELETE FROM %1 WHERE [%2] = :number").arg(table, orderNumber);

// The values both the insert and the rewrite write.
Bindings valuesOf(const HeaderRow &row)
{
    return {{QStringLiteral(":date"), row.date},         {QStringLiteral(":customer"), row.customer},
            {QStringLiteral(":handler"), row.handler},   {QStringLiteral(":number"), row.number},
            {QStringLiteral(":species"), row.species},   {QStringLiteral(":value"), row.value},
            {QStringLiteral(":volume"), row.volume},     {QStringLiteral(":pieces"), row.pieces}};
}

} // namespace

QString OrderTable::readRecord(const QString &number, QSqlRecord *record, bool *found) const
{
    QSqlQuery query(m_db);
    QString error;
    if (!run(query, selectHeader, {{QStringLiteral(":number"), number}}, &error))
        return error;
    *found = query.next();
    *record = *found ? query.record() : QSqlRecord();
    // Only a database of an older layout, opened for reading, can hold the
    // number twice: which header is meant nobody can tell.
    if (*found && query.next()) {
        *found = false;
        *record = QSqlRecord();
        return QStringLiteral("数据库中有几个订单使用同一个订单编号“%1”，无法确定是哪一个。"
                              "请先处理这些重复的订单。")
            .arg(number);
    }
    return {};
}

bool OrderTable::numberInUse(const QString &number, bool *taken, QString *error) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!run(query, numberInUseStatement,
             {{QStringLiteral(":header"), number}, {QStringLiteral(":line"), number}}, error))
        return false;
    *taken = query.next();
    query.finish();
    return true;
}

int OrderTable::insert(const HeaderRow &row, QString *error)
{
    Bindings values = valuesOf(row);
    values.append({QStringLiteral(":kind"), row.kind});
    return runWrite(m_db, insertStatement, values, error);
}

int OrderTable::rewrite(const QString &key, const HeaderRow &row, QString *error)
{
    Bindings values = valuesOf(row);
    values.append({QStringLiteral(":key"), key});
    return runWrite(m_db, rewriteStatement, values, error);
}

bool OrderTable::remove(const QString &number, QString *error)
{
    return runWrite(m_db, deleteStatement, {{QStringLiteral(":number"), number}}, error) >= 0;
}

} // namespace tesvane::data
