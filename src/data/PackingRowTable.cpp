#include "PackingRowTable.h"

#include "Names.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "SqliteStatement.h"

namespace tesvane::data {

namespace {

using namespace names;

const QString table = bracketed(packingTable);

const QString insertRow =
    QStringLiteral("INSERT INTO %1 (%2) VALUES (:number, :row, :bundle, :species, :len, :dia, "
                   ":pieces, :declared, :scale, :glen, :glenunit, :gdia, :gdiaunit, :vunit)")
        .arg(table, bracketedList({lineOrderNumber, packingRowNumber, packingBundle,
                                   packingSpecies, packingLength, packingDiameter, packingPieces,
                                   declaredVolume, supplierScale, givenLength, givenLengthUnit,
                                   givenDiameter, givenDiameterUnit, declaredUnit}));

const QString deleteOrder =
    QStringLiteral("DELETE FROM %1 WHERE [%2] = :number").arg(table, lineOrderNumber);
const QString deleteImport = QStringLiteral("DELETE FROM %1 WHERE [%2] = :number")
                                 .arg(bracketed(packingImportTable), lineOrderNumber);
const QString insertImportRow =
    QStringLiteral("INSERT INTO %1 (%2) VALUES (:number, :file, :rows, :left)")
        .arg(bracketed(packingImportTable),
             bracketedList({lineOrderNumber, packingFile, packingRowCount, packingLeftOut}));
const QString selectImport = QStringLiteral("SELECT %1 FROM %2 WHERE [%3] = :number")
                                 .arg(bracketedList({packingFile, packingRowCount, packingLeftOut}),
                                      bracketed(packingImportTable), lineOrderNumber);
const QString selectImportedWithRows =
    QStringLiteral("SELECT [%1] FROM %2 WHERE [%3] = :rows ORDER BY [%1]")
        .arg(lineOrderNumber, bracketed(packingImportTable), packingRowCount);

const QString selectOrder =
    QStringLiteral("SELECT %1 FROM %2 WHERE [%3] = :number ORDER BY [%4]")
        .arg(bracketedList({packingRowNumber, packingBundle, packingSpecies, packingLength,
                            packingDiameter, packingPieces, declaredVolume, supplierScale,
                            givenLength, givenLengthUnit, givenDiameter, givenDiameterUnit,
                            declaredUnit}),
             table, lineOrderNumber, packingRowNumber);

// The scale name and the declared unit are the same on every row of one
// import; max() picks them on both engines.
const QString selectDeclared =
    QStringLiteral("SELECT [%1], [%2], [%3], sum([%4]), max([%5]), max([%8]) FROM %6 "
                   "WHERE [%7] = :number AND [%4] IS NOT NULL "
                   "GROUP BY [%1], [%2], [%3] ORDER BY [%1], [%2], [%3]")
        .arg(packingSpecies, packingLength, packingDiameter, declaredVolume, supplierScale, table,
             lineOrderNumber, declaredUnit);

// DISTINCT alone: the engine does not sort a million rows for a handful of
// sizes (they are shown in size order, whatever order they come in).
const QString selectGivenSizes =
    QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE [%3] = :number AND [%4] IS NOT NULL "
                   "AND [%5] IS NOT NULL")
        .arg(bracketedList({packingSpecies, packingLength, packingDiameter, givenLength,
                            givenLengthUnit, givenDiameter, givenDiameterUnit}),
             table, lineOrderNumber, givenLength, givenDiameter);

} // namespace

bool PackingRowTable::insert(const PackingRow &row, QString *error)
{
    if (!m_insertPrepared) {
        m_insert = QSqlQuery(m_db);
        if (!prepare(m_insert, insertRow, error))
            return false;
        m_insertPrepared = true;
    }
    m_insert.bindValue(QStringLiteral(":number"), row.orderNumber);
    m_insert.bindValue(QStringLiteral(":row"), row.rowNumber);
    m_insert.bindValue(QStringLiteral(":bundle"), row.bundle);
    m_insert.bindValue(QStringLiteral(":species"), row.species);
    m_insert.bindValue(QStringLiteral(":len"), row.length);
    m_insert.bindValue(QStringLiteral(":dia"), row.diameter);
    m_insert.bindValue(QStringLiteral(":pieces"), row.pieces);
    m_insert.bindValue(QStringLiteral(":declared"), realOrNull(row.declared));
    m_insert.bindValue(QStringLiteral(":scale"), row.supplierScale);
    m_insert.bindValue(QStringLiteral(":glen"), realOrNull(row.givenLength));
    m_insert.bindValue(QStringLiteral(":glenunit"), textOrNull(row.givenLengthUnit));
    m_insert.bindValue(QStringLiteral(":gdia"), realOrNull(row.givenDiameter));
    m_insert.bindValue(QStringLiteral(":gdiaunit"), textOrNull(row.givenDiameterUnit));
    m_insert.bindValue(QStringLiteral(":vunit"), textOrNull(row.declaredUnit));
    return exec(m_insert, error);
}

bool PackingRowTable::insertImport(const PackingImport &import, QString *error)
{
    return runWrite(m_db, insertImportRow,
                    {{QStringLiteral(":number"), import.orderNumber},
                     {QStringLiteral(":file"), import.file},
                     {QStringLiteral(":rows"), import.rows},
                     {QStringLiteral(":left"), import.leftOut}},
                    error)
           == 1;
}

bool PackingRowTable::removeOrder(const QString &orderNumber, QString *error)
{
    const Bindings number{{QStringLiteral(":number"), orderNumber}};
    return runWrite(m_db, deleteOrder, number, error) >= 0
           && runWrite(m_db, deleteImport, number, error) >= 0;
}

QString PackingRowTable::readImport(const QString &orderNumber, PackingImport *import,
                                    bool *found) const
{
    *found = false;
    return forEachRow(m_db, selectImport, {{QStringLiteral(":number"), orderNumber}},
                      [&](const QSqlQuery &query) {
                          *found = true;
                          *import = {orderNumber, query.value(0).toString(),
                                     query.value(1).toInt(), query.value(2).toInt()};
                      });
}

QString PackingRowTable::ordersImportedWithRows(int rows, QStringList *orderNumbers) const
{
    orderNumbers->clear();
    return forEachRow(m_db, selectImportedWithRows, {{QStringLiteral(":rows"), rows}},
                      [&](const QSqlQuery &query) { *orderNumbers << query.value(0).toString(); });
}

QString PackingRowTable::readOrder(const QString &orderNumber, QList<PackingRow> *rows) const
{
    rows->clear();
    const auto append = [&](const auto &query) {
        PackingRow row;
        row.orderNumber = orderNumber;
        row.rowNumber = query.value(0).toInt();
        row.bundle = query.value(1).toString();
        row.species = query.value(2).toString();
        row.length = query.value(3).toDouble();
        row.diameter = query.value(4).toInt();
        row.pieces = query.value(5).toLongLong();
        row.declared = query.value(6).isNull() ? QVariant() : QVariant(query.value(6).toDouble());
        row.supplierScale = query.value(7).toString();
        row.givenLength = query.value(8).isNull() ? QVariant() : QVariant(query.value(8).toDouble());
        row.givenLengthUnit = query.value(9).toString();
        row.givenDiameter = query.value(10).isNull() ? QVariant() : QVariant(query.value(10).toDouble());
        row.givenDiameterUnit = query.value(11).toString();
        row.declaredUnit = query.value(12).toString();
        rows->append(row);
    };
    const Bindings number{{QStringLiteral(":number"), orderNumber}};
    // A receiving check reads lists of thousands of rows: on SQLite straight
    // from the engine.
    if (SqlDialect(m_db).isFile())
        return forEachFileRow(m_db, selectOrder, number, append);
    return forEachRow(m_db, selectOrder, number, append);
}

QString PackingRowTable::declaredByLine(const QString &orderNumber,
                                        QList<DeclaredLine> *lines) const
{
    lines->clear();
    return forEachRow(m_db, selectDeclared, {{QStringLiteral(":number"), orderNumber}},
                      [&](const QSqlQuery &query) {
                          lines->append({query.value(0).toString(), query.value(1).toDouble(),
                                         query.value(2).toInt(), query.value(3).toDouble(),
                                         query.value(4).toString(), query.value(5).toString()});
                      });
}

QString PackingRowTable::givenSizesByLine(
    const QString &orderNumber, const std::function<void(const GivenSizeRow &)> &each) const
{
    return forEachRow(m_db, selectGivenSizes, {{QStringLiteral(":number"), orderNumber}},
                      [&](const QSqlQuery &query) {
                          each({query.value(0).toString(), query.value(1).toDouble(),
                                query.value(2).toInt(), query.value(3).toDouble(),
                                query.value(4).toString(), query.value(5).toDouble(),
                                query.value(6).toString()});
                      });
}

} // namespace tesvane::data
