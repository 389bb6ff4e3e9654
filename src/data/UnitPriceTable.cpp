#include "UnitPriceTable.h"

#include "Names.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "SqliteStatement.h"

#include <QSqlQuery>

namespace tesvane::data {

namespace {

using namespace names;

const QString table = bracketed(names::priceTable);
const QString columns = bracketedList({priceKind, priceLength, priceWidth, priceHeight, price});

const QString insertStatement =
    QStringLiteral("INSERT INTO %1 (%2) VALUES (:kind, :len, :width, :height, :price)")
        .arg(table, columns);

// Runs a select of whole rows, the row key first, into *rows.
QString readRows(const QSqlDatabase &db, const QString &statement, const Bindings &bindings,
                 QList<PriceRow> *rows)
{
    rows->clear();
    return forEachRow(db, statement, bindings, [rows](const QSqlQuery &query) {
        rows->append({query.value(0), query.value(1).toString(), query.value(2), query.value(3),
                      query.value(4), query.value(5)});
    });
}

// The condition that a price row has the kind and sizes of `sizes` (the
// height only `withHeight`), with its bindings.
QString sizesMatch(const PriceRow &sizes, bool withHeight, Bindings *bindings)
{
    *bindings = {{QStringLiteral(":kind"), sizes.kind},
                 {QStringLiteral(":len"), realOrNull(sizes.length)},
                 {QStringLiteral(":width"), realOrNull(sizes.width)}};
    QString condition = QStringLiteral("[%1] = :kind AND [%2] = :len AND [%3] = :width")
                            .arg(priceKind, priceLength, priceWidth);
    if (withHeight) {
        condition += QStringLiteral(" AND [%1] = :height").arg(priceHeight);
        bindings->append({QStringLiteral(":height"), realOrNull(sizes.height)});
    }
    return condition;
}

// The sizes and the price as a write binds them.
Bindings valuesOf(const PriceRow &row)
{
    return {{QStringLiteral(":len"), realOrNull(row.length)},
            {QStringLiteral(":width"), realOrNull(row.width)},
            {QStringLiteral(":height"), realOrNull(row.height)},
            {QStringLiteral(":price"), realOrNull(row.price)}};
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
    return readRows(m_db,
                    QStringLiteral("SELECT %1 FROM %2 WHERE [%3] = :kind")
                        .arg(m_selectColumns, table, priceKind),
                    {{QStringLiteral(":kind"), kind}}, rows);
}

QString UnitPriceTable::findSized(const PriceRow &sizes, bool withHeight,
                                  QList<PriceRow> *rows) const
{
    Bindings bindings;
    const QString statement = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                  .arg(m_selectColumns, table, sizesMatch(sizes, withHeight, &bindings));
    return readRows(m_db, statement, bindings, rows);
}

QString UnitPriceTable::firstPrice(const PriceRow &sizes, bool withHeight, double *price,
                                  bool *found) const
{
    Bindings bindings;
    const QString statement = QStringLiteral("SELECT [%1] FROM %2 WHERE %3 LIMIT 1")
                                  .arg(names::price, table, sizesMatch(sizes, withHeight, &bindings));
    *found = false;
    *price = 0;
    if (!SqlDialect(m_db).isFile()) {
        return forEachRow(m_db, statement, bindings, [&](const QSqlQuery &query) {
            *found = true;
            *price = query.value(0).toDouble();
        });
    }
    QString error;
    SqliteStatement select(m_db, statement, &error);
    for (const auto &[placeholder, value] : bindings) {
        if (select.isValid() && !select.bind(placeholder.toLatin1().constData(), value))
            return QStringLiteral("无法绑定单价的尺寸。");
    }
    if (select.isValid() && select.next()) {
        *found = true;
        *price = select.real(0);
    }
    return select.isValid() ? select.error() : error;
}

int UnitPriceTable::insert(const PriceRow &row, QString *error)
{
    Bindings values = valuesOf(row);
    values.append({QStringLiteral(":kind"), row.kind});
    return runWrite(m_db, insertStatement, values, error);
}

int UnitPriceTable::update(const PriceRow &row, QString *error)
{
    Bindings values = valuesOf(row);
    values.append({QStringLiteral(":key"), row.key});
    return runWrite(m_db,
                    QStringLiteral("UPDATE %1 SET [%2] = :len, [%3] = :width, [%4] = :price, "
                                   "[%5] = :height WHERE %6")
                        .arg(table, priceLength, priceWidth, price, priceHeight, m_keyMatches),
                    values, error);
}

int UnitPriceTable::remove(const QVariant &key, QString *error)
{
    return runWrite(m_db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, m_keyMatches),
                    {{QStringLiteral(":key"), key}}, error);
}

} // namespace tesvane::data
