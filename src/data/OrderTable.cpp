#include "OrderTable.h"

#include "LineTable.h"
#include "Names.h"
#include "OrderList.h"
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

const QString rewriteSumsStatement =
    QStringLiteral("UPDATE %1 SET [%2] = :pieces, [%3] = :volume, [%4] = :value WHERE [%5] = :number")
        .arg(table, totalPieces, totalVolume, totalValue, orderNumber);

const QString deleteStatement =
    QStringLiteral("DELETE FROM %1 WHERE [%2] = :number").arg(table, orderNumber);

// The values both the insert and the rewrite write.
Bindings valuesOf(const StoredHeaderRow &row)
{
    return {{QStringLiteral(":date"), row.date},         {QStringLiteral(":customer"), row.customer},
            {QStringLiteral(":handler"), row.handler},   {QStringLiteral(":number"), row.number},
            {QStringLiteral(":species"), row.species},   {QStringLiteral(":value"), row.value},
            {QStringLiteral(":volume"), row.volume},     {QStringLiteral(":pieces"), row.pieces}};
}

QString nameColumn(NameColumn column)
{
    switch (column) {
    case NameColumn::Customer:
        return customer;
    case NameColumn::Handler:
        return handler;
    case NameColumn::Species:
        return species;
    }
    return customer;
}

} // namespace

QString OrderTable::recentNames(NameColumn column, QStringList *names) const
{
    names->clear();
    // The column name is one of ours, never outside text.
    const QString statement =
        QStringLiteral("SELECT [%1] FROM %2 WHERE [%1] IS NOT NULL AND [%1] <> '' "
                       "GROUP BY [%1] ORDER BY max([%3]) DESC")
            .arg(nameColumn(column), table, orderSerial);
    return forEachRow(m_db, statement, {},
                      [&](const QSqlQuery &row) { names->append(row.value(0).toString()); });
}

QString OrderTable::allTotals(ListTotals *totals) const
{
    return readTotals(orderlist::allTotalsStatement, {}, totals);
}

QString OrderTable::searchTotals(const QString &searchText, ListTotals *totals) const
{
    const QString pattern = QLatin1Char('%') + searchText + QLatin1Char('%');
    return readTotals(orderlist::searchTotalsStatement,
                      {{QStringLiteral(":number"), pattern}, {QStringLiteral(":customer"), pattern}},
                      totals);
}

QString OrderTable::readTotals(const QString &statementTemplate, const Bindings &bindings,
                               ListTotals *totals) const
{
    *totals = {};
    return forEachRow(m_db, statementTemplate, bindings, [&](const QSqlQuery &row) {
        // sum() of no rows is NULL, which reads as 0.
        totals->orders = row.value(0).toLongLong();
        totals->sums.pieces = row.value(1).toLongLong();
        totals->sums.volume = rules::Fixed4::fromUnits(row.value(2).toLongLong());
        totals->sums.value = rules::Fixed4::fromUnits(row.value(3).toLongLong());
    });
}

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

int OrderTable::insert(const StoredHeaderRow &row, QString *error)
{
    Bindings values = valuesOf(row);
    values.append({QStringLiteral(":kind"), row.kind});
    return runWrite(m_db, insertStatement, values, error);
}

int OrderTable::rewrite(const QString &key, const StoredHeaderRow &row, QString *error)
{
    Bindings values = valuesOf(row);
    values.append({QStringLiteral(":key"), key});
    return runWrite(m_db, rewriteStatement, values, error);
}

bool OrderTable::remove(const QString &number, QString *error)
{
    return runWrite(m_db, deleteStatement, {{QStringLiteral(":number"), number}}, error) >= 0;
}

bool OrderTable::rewriteSumsFromLines(const QString &number, QString *error)
{
    QList<qint64> ids;
    LineSums sums;
    *error = LineTable(m_db).readIdsAndSums(number, &ids, &sums);
    if (!error->isEmpty())
        return false;
    const auto pieces = columnValue(sums.piecesText(), NumberColumn::Integer, error);
    const auto volume = pieces ? columnValue(sums.volumeText(), NumberColumn::Real, error) : std::nullopt;
    const auto value = volume ? columnValue(sums.valueText(), NumberColumn::Currency, error) : std::nullopt;
    if (!value)
        return false;
    return runWrite(m_db, rewriteSumsStatement,
                    {{QStringLiteral(":pieces"), *pieces},
                     {QStringLiteral(":volume"), *volume},
                     {QStringLiteral(":value"), *value},
                     {QStringLiteral(":number"), number}},
                    error)
           >= 0;
}

} // namespace tesvane::data
