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

void bindRow(QSqlQuery &query, const HeaderRow &row)
{
    query.bindValue(QStringLiteral(":date"), row.date);
    query.bindValue(QStringLiteral(":customer"), row.customer);
    query.bindValue(QStringLiteral(":handler"), row.handler);
    query.bindValue(QStringLiteral(":number"), row.number);
    query.bindValue(QStringLiteral(":species"), row.species);
    query.bindValue(QStringLiteral(":value"), row.value);
    query.bindValue(QStringLiteral(":volume"), row.volume);
    query.bindValue(QStringLiteral(":pieces"), row.pieces);
}

} // namespace

QString OrderTable::readRecord(const QString &number, QSqlRecord *record, bool *found) const
{
    QSqlQuery query(m_db);
    QString error;
    if (!prepare(query, selectHeader, &error))
        return error;
    query.bindValue(QStringLiteral(":number"), number);
    if (!exec(query, &error))
        return error;
    *found = query.next();
    *record = *found ? query.record() : QSqlRecord();
    return {};
}

bool OrderTable::numberInUse(const QString &number, bool *taken, QString *error) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!prepare(query, numberInUseStatement, error))
        return false;
    query.bindValue(QStringLiteral(":header"), number);
    query.bindValue(QStringLiteral(":line"), number);
    if (!exec(query, error))
        return false;
    *taken = query.next();
    query.finish();
    return true;
}

int OrderTable::insert(const HeaderRow &row, QString *error)
{
    QSqlQuery query(m_db);
    if (!prepare(query, insertStatement, error))
        return -1;
    bindRow(query, row);
    query.bindValue(QStringLiteral(":kind"), row.kind);
    if (!exec(query, error))
        return -1;
    return qMax(0, query.numRowsAffected());
}

int OrderTable::rewrite(const QString &key, const HeaderRow &row, QString *error)
{
    QSqlQuery query(m_db);
    if (!prepare(query, rewriteStatement, error))
        return -1;
    bindRow(query, row);
    query.bindValue(QStringLiteral(":key"), key);
    if (!exec(query, error))
        return -1;
    return qMax(0, query.numRowsAffected());
}

bool OrderTable::remove(const QString &number, QString *error)
{
    QSqlQuery query(m_db);
    if (!prepare(query, deleteStatement, error))
        return false;
    query.bindValue(QStringLiteral(":number"), number);
    return exec(query, error);
}

} // namespace tesvane::data
