#include "LineTable.h"

#include "Names.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "SqliteStatement.h"


namespace tesvane::data {

namespace {

using namespace names;

const QString table = bracketed(lineTable);

// A whole row, in LineRow's order.
const QString rowColumns = bracketedList({lineId, lineSpecies, lineOrderNumber, length, height,
                                          diameter, pieces, volume, unitPrice, value});

const QString selectOrder =
    QStringLiteral("SELECT %1 FROM %2 WHERE [%3] = :number ORDER BY [%4]")
        .arg(rowColumns, table, lineOrderNumber, lineId);

// IDs only grow, so no other line of the order falls between a range's
// first and last ID; one range read is much cheaper than a list of IDs.
const QString selectRange =
    QStringLiteral("SELECT %1 FROM %2 WHERE [%3] = :number AND [%4] BETWEEN :first AND :last "
                   "ORDER BY [%4]")
        .arg(rowColumns, table, lineOrderNumber, lineId);

const QString selectIdsAndSummed =
    QStringLiteral("SELECT %1 FROM %2 WHERE [%3] = :number ORDER BY [%4]")
        .arg(bracketedList({lineId, pieces, volume, value}), table, lineOrderNumber, lineId);

// RETURNING gives the new ID on SQLite and PostgreSQL alike.
const QString insertRow =
    QStringLiteral("INSERT INTO %1 (%2) VALUES (:number, :len, :dia, :height, :pieces, :volume, "
                   ":value, :price, :species) RETURNING [%3]")
        .arg(table,
             bracketedList({lineOrderNumber, length, diameter, height, pieces, volume, value,
                            unitPrice, lineSpecies}),
             lineId);

const QString updateLog =
    QStringLiteral("UPDATE %1 SET [%2] = :len, [%3] = :dia, [%4] = :pieces, [%5] = :volume, "
                   "[%6] = :value, [%7] = :price, [%8] = :species WHERE [%9] = :id")
        .arg(table, length, diameter, pieces, volume, value, unitPrice, lineSpecies, lineId);
const QString updateSawn =
    QStringLiteral("UPDATE %1 SET [%2] = :len, [%3] = :dia, [%4] = :height, [%5] = :pieces, "
                   "[%6] = :volume, [%7] = :value, [%8] = :price, [%9] = :species "
                   "WHERE [%10] = :id")
        .arg(table, length, diameter, height, pieces, volume, value, unitPrice, lineSpecies,
             lineId);

const QString deleteRow = QStringLiteral("DELETE FROM %1 WHERE [%2] = :id").arg(table, lineId);
const QString deleteOrder =
    QStringLiteral("DELETE FROM %1 WHERE [%2] = :number").arg(table, lineOrderNumber);

bool failed(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The values both the insert and the updates write.
Bindings valuesOf(const LineRow &row, bool withHeight)
{
    Bindings values{{QStringLiteral(":len"), row.length},
                    {QStringLiteral(":dia"), row.diameter},
                    {QStringLiteral(":pieces"), row.pieces},
                    {QStringLiteral(":volume"), row.volume},
                    {QStringLiteral(":value"), row.value},
                    {QStringLiteral(":price"), row.unitPrice},
                    {QStringLiteral(":species"), row.species}};
    if (withHeight)
        values.append({QStringLiteral(":height"), row.height});
    return values;
}

// Runs a select of whole rows into *rows.
QString readRows(const QSqlDatabase &db, const QString &statement, const Bindings &bindings,
                 QList<LineRow> *rows)
{
    rows->clear();
    const auto append = [rows](const auto &query) {
        rows->append({query.value(0).toLongLong(), query.value(2).toString(),
                      query.value(1).toString(), query.value(3), query.value(4), query.value(5),
                      query.value(6), query.value(7), query.value(8), query.value(9)});
    };
    if (SqlDialect(db).isFile())
        return forEachFileRow(db, statement, bindings, append);
    return forEachRow(db, statement, bindings, append);
}

// SQL's round(x * 10000) equals Fixed4::fromNumber(x) whenever x * 10000 is
// clearly away from a half (Fixed4 rounds the decimal expansion, SQL the
// product, and PostgreSQL's round(double) goes to even): below 1e9 the
// product is off by far less than 0.01, so a distance under 0.49 from the
// nearest whole number decides both the same way. SQLite may also hold text
// in a numeric column, which the editor reads differently from SQL: such a
// line is no plain number either.
QString plainNumber(const SqlDialect &dialect, const QString &column)
{
    return QStringLiteral("(%1 IS NULL OR (%2abs(%1) < 1e9 AND abs(%1 * 10000 - round(%1 * 10000)) < 0.49))")
        .arg(column, dialect.holdsNumberAnd(column));
}

} // namespace

LineTerms lineTerms(const QSqlDatabase &db, const QString &prefix)
{
    const SqlDialect dialect(db);
    const QString piecesColumn = prefix + bracketed(pieces);
    const QString volumeColumn = prefix + bracketed(volume);
    const QString valueColumn = prefix + bracketed(value);
    const QString units = QStringLiteral("CAST(round(%1 * 10000) AS BIGINT)");
    return {QStringLiteral("(%1 AND %2 AND %3)")
                .arg(dialect.holdsIntegerOrNull(piecesColumn), plainNumber(dialect, volumeColumn),
                     plainNumber(dialect, valueColumn)),
            piecesColumn, units.arg(volumeColumn), units.arg(valueColumn)};
}

ExactSumTerms exactSumTerms(const QSqlDatabase &db, const QString &prefix)
{
    const LineTerms line = lineTerms(db, prefix);
    ExactSumTerms terms;
    terms.oddLines = QStringLiteral("CAST(sum(CASE WHEN %1 THEN 0 ELSE 1 END) AS BIGINT)").arg(line.plain);
    terms.pieces = QStringLiteral("CAST(sum(%1) AS BIGINT)").arg(line.pieces);
    terms.volumeUnits = QStringLiteral("CAST(sum(%1) AS BIGINT)").arg(line.volumeUnits);
    terms.valueUnits = QStringLiteral("CAST(sum(%1) AS BIGINT)").arg(line.valueUnits);
    return terms;
}

QString LineTable::readOrder(const QString &orderNumber, QList<LineRow> *rows) const
{
    return readRows(m_db, selectOrder, {{QStringLiteral(":number"), orderNumber}}, rows);
}

QString LineTable::readRange(const QString &orderNumber, qint64 first, qint64 last,
                             QList<LineRow> *rows) const
{
    return readRows(m_db, selectRange,
                    {{QStringLiteral(":number"), orderNumber},
                     {QStringLiteral(":first"), first},
                     {QStringLiteral(":last"), last}},
                    rows);
}

QString LineTable::readIdsAndSums(const QString &orderNumber, QList<qint64> *ids,
                                  LineSums *sums) const
{
    ids->clear();
    *sums = {};
    const Bindings number{{QStringLiteral(":number"), orderNumber}};
    const auto add = [&](const auto &query) {
        ids->append(query.value(0).toLongLong());
        addLine(sums, query.value(1), query.value(2), query.value(3));
    };
    const QString error = SqlDialect(m_db).isFile()
                              ? forEachFileRow(m_db, selectIdsAndSummed, number, add)
                              : forEachRow(m_db, selectIdsAndSummed, number, add);
    if (!error.isEmpty()) {
        ids->clear();
        *sums = {};
    }
    return error;
}

bool LineTable::insert(const LineRow &row, qint64 *newId, QString *error)
{
    if (SqlDialect(m_db).isFile())
        return insertIntoFile(row, newId, error);
    if (!m_insertPrepared) {
        m_insert = QSqlQuery(m_db);
        if (!prepare(m_insert, insertRow, error))
            return false;
        m_insertPrepared = true;
    }
    m_insert.bindValue(QStringLiteral(":number"), row.orderNumber);
    for (const auto &[placeholder, value] : valuesOf(row, true))
        m_insert.bindValue(placeholder, value);
    if (!exec(m_insert, error))
        return false;
    const qint64 id = m_insert.next() ? m_insert.value(0).toLongLong() : 0;
    // An unfinished statement would keep the transaction from committing.
    m_insert.finish();
    if (id <= 0)
        return failed(error, QStringLiteral("数据库没有返回新详细信息的编号。"));
    *newId = id;
    return true;
}

bool LineTable::insertIntoFile(const LineRow &row, qint64 *newId, QString *error)
{
    if (!m_fileInsert || !m_fileInsert->isValid()) {
        m_fileInsert = std::make_shared<SqliteStatement>(m_db, insertRow, error);
        if (!m_fileInsert->isValid())
            return false;
    }
    SqliteStatement &insert = *m_fileInsert;
    bool bound = insert.bind(":number", row.orderNumber);
    for (const auto &[placeholder, value] : valuesOf(row, true))
        bound = bound && insert.bind(placeholder.toLatin1().constData(), value);
    if (!bound)
        return failed(error, QStringLiteral("无法绑定详细信息的数值。"));
    // The row RETURNING gives; the statement is reset at once, as an
    // unfinished one would keep the transaction from committing.
    const qint64 id = insert.next() ? insert.integer(0) : 0;
    const QString engineError = insert.error();
    insert.reset();
    if (!engineError.isEmpty())
        return failed(error, engineError);
    if (id <= 0)
        return failed(error, QStringLiteral("数据库没有返回新详细信息的编号。"));
    *newId = id;
    return true;
}

bool LineTable::update(const LineRow &row, bool withHeight, QString *error)
{
    Bindings values = valuesOf(row, withHeight);
    values.append({QStringLiteral(":id"), row.id});
    const int written = runWrite(m_db, withHeight ? updateSawn : updateLog, values, error);
    if (written == 0)
        return failed(error, QStringLiteral("这条详细信息已不在数据库中，无法修改。"));
    return written > 0;
}

bool LineTable::remove(qint64 id, QString *error)
{
    return runWrite(m_db, deleteRow, {{QStringLiteral(":id"), id}}, error) >= 0;
}

bool LineTable::removeOrder(const QString &orderNumber, QString *error)
{
    return runWrite(m_db, deleteOrder, {{QStringLiteral(":number"), orderNumber}}, error) >= 0;
}

} // namespace tesvane::data
