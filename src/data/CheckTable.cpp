#include "CheckTable.h"

#include "Names.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "SqliteStatement.h"

namespace tesvane::data {

namespace {

using namespace names;

const QString number = QStringLiteral(":number");

const QString deleteTally =
    QStringLiteral("DELETE FROM [%1] WHERE [%2] = :number").arg(checkTable, checkTallyOrder);
const QString deleteEither = QStringLiteral("DELETE FROM [%1] WHERE [%2] = :tally OR [%3] = :packing")
                                 .arg(checkTable, checkTallyOrder, checkedPackingOrder);
const QString insertCheck = QStringLiteral("INSERT INTO [%1] ([%2], [%3]) VALUES (:tally, :packing)")
                                .arg(checkTable, checkTallyOrder, checkedPackingOrder);
const QString selectChecked = QStringLiteral("SELECT [%3] FROM [%1] WHERE [%2] = :number")
                                  .arg(checkTable, checkTallyOrder, checkedPackingOrder);
const QString selectTallies =
    QStringLiteral("SELECT [%2] FROM [%1] WHERE [%3] = :number ORDER BY [%2]")
        .arg(checkTable, checkTallyOrder, checkedPackingOrder);
const QString selectLines =
    QStringLiteral("SELECT %1 FROM [%2] WHERE [%3] = :number ORDER BY [%4]")
        .arg(bracketedList({lineBundle, lineSpecies, length, diameter, pieces, volume}), lineTable,
             lineOrderNumber, lineId);

const QString selectImported = QStringLiteral("SELECT [%2] FROM [%1] ORDER BY [%2]")
                                   .arg(packingImportTable, lineOrderNumber);

} // namespace

QString CheckTable::setChecked(const QString &tallyOrder, const QString &packingOrder)
{
    return writeInTransaction(m_db, [&](QString *error) {
        return runWrite(m_db, deleteTally, {{number, tallyOrder}}, error) >= 0
               && runWrite(m_db, insertCheck,
                           {{QStringLiteral(":tally"), tallyOrder},
                            {QStringLiteral(":packing"), packingOrder}},
                           error)
                      == 1;
    });
}

QString CheckTable::clearChecked(const QString &tallyOrder)
{
    return writeInTransaction(m_db, [&](QString *error) {
        return runWrite(m_db, deleteTally, {{number, tallyOrder}}, error) >= 0;
    });
}

bool CheckTable::removeOrder(const QString &orderNumber, QString *error)
{
    return runWrite(m_db, deleteEither,
                    {{QStringLiteral(":tally"), orderNumber}, {QStringLiteral(":packing"), orderNumber}},
                    error)
           >= 0;
}

QString CheckTable::checkedBy(const QString &tallyOrder, QString *packingOrder) const
{
    packingOrder->clear();
    return forEachRow(m_db, selectChecked, {{number, tallyOrder}},
                      [&](const QSqlQuery &row) { *packingOrder = row.value(0).toString(); });
}

QString CheckTable::tallies(const QString &packingOrder, QStringList *tallyOrders) const
{
    tallyOrders->clear();
    return forEachRow(m_db, selectTallies, {{number, packingOrder}},
                      [&](const QSqlQuery &row) { tallyOrders->append(row.value(0).toString()); });
}

QString CheckTable::importedOrders(QStringList *orderNumbers) const
{
    orderNumbers->clear();
    return forEachRow(m_db, selectImported, {},
                      [&](const QSqlQuery &row) { orderNumbers->append(row.value(0).toString()); });
}

QString CheckTable::receivedLines(const QStringList &orderNumbers, QList<ReceivedLine> *lines) const
{
    lines->clear();
    // A check reads thousands of lines: on SQLite straight from the engine.
    const bool file = SqlDialect(m_db).isFile();
    for (const QString &order : orderNumbers) {
        const auto append = [&](const auto &row) {
            lines->append({order, row.value(0).toString().trimmed(), row.value(1).toString(),
                           row.value(2), row.value(3), row.value(4), row.value(5)});
        };
        const Bindings bindings{{number, order}};
        const QString error = file ? forEachFileRow(m_db, selectLines, bindings, append)
                                   : forEachRow(m_db, selectLines, bindings, append);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace tesvane::data
