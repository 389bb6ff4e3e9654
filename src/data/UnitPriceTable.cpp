#include "UnitPriceTable.h"

#include "Names.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QSqlQuery>

namespace tesvane::data {

namespace {

using namespace names;

const QString table = bracketed(names::priceTable);
const QString columns = bracketedList({priceKind, priceLength, priceWidth, priceHeight, price});

const QString insertStatement =
    QStringLiteral("INSERT INTO %1 (%2) VALUES (:kind, :len, :width, :height, :price)")
        .arg(table, columns);

// An empty size binds a null of the column's type: PostgreSQL has to know it.
QVariant realOrNull(const QVariant &value)
{
    return value.isNull() ? QVariant(QMetaType::fromType<double>()) : value;
}

int rowsWritten(QSqlQuery &query, QString *error)
{
    if (!exec(query, error))
        return -1;
    return qMax(0, query.numRowsAffected());
}

QString readRows(QSqlQuery &query, QList<PriceRow> *rows)
{
    QString error;
    if (!exec(query, &error))
        return error;
    rows->clear();
    while (query.next()) {
        rows->append({query.value(0), query.value(1).toString(), query.value(2), query.value(3),
                      query.value(4), query.value(5)});
    }
    return {};
}

} // namespace

UnitPriceTable::UnitPriceTable(QSqlDatabase db) : m_db(std::move(db))
{
    const SqlDialect dialect(m_db);
    m_selectColumns = dialect.rowKey() + QStringLiteral(" AS [rowkey], ") + columns;
    m_keyMatches = dialect.rowKeyMatches(QStringLiteral(":key"));
}

QString UnitPriceTable::list(const QString &kind, QList<PriceRow> *rows) const
{
    rows->clear();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    QString error;
    if (!prepare(query,
                 QStringLiteral("SELECT %1 FROM %2 WHERE [%3] = :kind")
                     .arg(m_selectColumns, table, priceKind),
                 &error))
        return error;
    query.bindValue(QStringLiteral(":kind"), kind);
    return readRows(query, rows);
}

QString UnitPriceTable::findSized(const PriceRow &sizes, bool withHeight,
                                  QList<PriceRow> *rows) const
{
    QString statement = QStringLiteral("SELECT %1 FROM %2 WHERE [%3] = :kind AND [%4] = :len "
                                       "AND [%5] = :width")
                            .arg(m_selectColumns, table, priceKind, priceLength, priceWidth);
    if (withHeight)
        statement += QStringLiteral(" AND [%1] = :height").arg(priceHeight);
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    QString error;
    if (!prepare(query, statement, &error))
        return error;
    query.bindValue(QStringLiteral(":kind"), sizes.kind);
    query.bindValue(QStringLiteral(":len"), realOrNull(sizes.length));
    query.bindValue(QStringLiteral(":width"), realOrNull(sizes.width));
    if (withHeight)
        query.bindValue(QStringLiteral(":height"), realOrNull(sizes.height));
    return readRows(query, rows);
}

int UnitPriceTable::insert(const PriceRow &row, QString *error)
{
    QSqlQuery query(m_db);
    if (!prepare(query, insertStatement, error))
        return -1;
    query.bindValue(QStringLiteral(":kind"), row.kind);
    query.bindValue(QStringLiteral(":len"), realOrNull(row.length));
    query.bindValue(QStringLiteral(":width"), realOrNull(row.width));
    query.bindValue(QStringLiteral(":height"), realOrNull(row.height));
    query.bindValue(QStringLiteral(":price"), realOrNull(row.price));
    return rowsWritten(query, error);
}

int UnitPriceTable::update(const PriceRow &row, QString *error)
{
    QSqlQuery query(m_db);
    if (!prepare(query,
                 QStringLiteral("UPDATE %1 SET [%2] = :len, [%3] = :width, [%4] = :price, "
                                "[%5] = :height WHERE %6")
                     .arg(table, priceLength, priceWidth, price, priceHeight, m_keyMatches),
                 error))
        return -1;
    query.bindValue(QStringLiteral(":len"), realOrNull(row.length));
    query.bindValue(QStringLiteral(":width"), realOrNull(row.width));
    query.bindValue(QStringLiteral(":price"), realOrNull(row.price));
    query.bindValue(QStringLiteral(":height"), realOrNull(row.height));
    query.bindValue(QStringLiteral(":key"), row.key);
    return rowsWritten(query, error);
}

int UnitPriceTable::remove(const QVariant &key, QString *error)
{
    QSqlQuery query(m_db);
    if (!prepare(query, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, m_keyMatches), error))
        return -1;
    query.bindValue(QStringLiteral(":key"), key);
    return rowsWritten(query, error);
}

} // namespace tesvane::data
