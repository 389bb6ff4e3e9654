#include "ConcurrentSaves.h"

#include "data/Names.h"
#include "data/Sql.h"
#include "editor/LineSetModel.h"
#include "editor/OrderWriter.h"

#include <QMutex>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <memory>
#include <vector>

namespace tesvane::test {

namespace {

const QString sharedNumber = QStringLiteral("YM20261213000000001");

QStringList saveOrders(const data::DatabaseOptions &options, const QString &connectionName,
                       int orders)
{
    QStringList failures;
    const QString openError = data::openConnection(options, connectionName);
    if (!openError.isEmpty())
        return {openError};
    {
        editor::OrderWriter writer(QSqlDatabase::database(connectionName, false));
        for (int order = 0; order < orders; ++order) {
            editor::LineSetModel lines;
            lines.startPending(sharedNumber);
            for (int i = 0; i < linesPerOrder; ++i) {
                const int pieces = 1 + i % 5;
                const QString error = lines.appendLine(
                    {QStringLiteral("樟子松"), QStringLiteral("4"), QStringLiteral("20"), {},
                     QString::number(pieces), QString::number(0.1602 * pieces, 'f', 4),
                     QStringLiteral("1200"), QString::number(0.1602 * pieces * 1200, 'f', 2)});
                if (!error.isEmpty())
                    failures << error;
            }
            const editor::HeaderToWrite header{data::names::logOrder, sharedNumber,
                                               QStringLiteral("鑫达木业"), QStringLiteral("张三"),
                                               QStringLiteral("樟子松"), QDate(2026, 12, 13)};
            const editor::SaveResult saved = writer.saveNewOrder(header, lines);
            if (!saved.ok)
                failures << saved.error;
        }
    }
    data::closeConnection(connectionName);
    return failures;
}

} // namespace

QStringList saveFromThreads(const data::DatabaseOptions &options, int writers, int ordersEach)
{
    QMutex lock;
    QStringList failures;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back(QThread::create([&, w] {
            const QStringList mine =
                saveOrders(options, QStringLiteral("writer.%1").arg(w), ordersEach);
            QMutexLocker locker(&lock);
            failures << mine;
        }));
    }
    for (auto &thread : threads)
        thread->start();
    for (auto &thread : threads) {
        // Bounded: a writer stuck for minutes is a failure, not a hang.
        if (!thread->wait(QDeadlineTimer(180000)))
            failures << QStringLiteral("a writer did not finish");
    }
    return failures;
}

QString checkOrdersWhole(const QSqlDatabase &db, int orders)
{
    using namespace data::names;
    QSqlQuery query(db);
    if (!query.exec(data::sql(db, QStringLiteral("SELECT count(*), count(DISTINCT [%1]) FROM [%2]")
                                      .arg(orderNumber, orderTable)))
        || !query.next())
        return query.lastError().text();
    if (query.value(0).toInt() != orders || query.value(1).toInt() != orders)
        return QStringLiteral("%1 orders with %2 numbers, expected %3")
            .arg(query.value(0).toInt())
            .arg(query.value(1).toInt())
            .arg(orders);
    // Orders whose lines are not exactly their own ten with 30 pieces.
    if (!query.exec(data::sql(
            db, QStringLiteral("SELECT count(*) FROM [%1] h WHERE [%2] <> %4 OR %3 <> "
                               "(SELECT count(*) FROM [%5] l WHERE l.[%6] = h.[%7]) OR [%2] <> "
                               "(SELECT sum([%8]) FROM [%5] l WHERE l.[%6] = h.[%7])")
                    .arg(orderTable, totalPieces)
                    .arg(linesPerOrder)
                    .arg(piecesPerOrder)
                    .arg(lineTable, lineOrderNumber, orderNumber, pieces)))
        || !query.next())
        return query.lastError().text();
    if (query.value(0).toInt() != 0)
        return QStringLiteral("%1 orders are not whole").arg(query.value(0).toInt());
    if (!query.exec(data::sql(db, QStringLiteral("SELECT count(*) FROM [%1]").arg(lineTable)))
        || !query.next())
        return query.lastError().text();
    if (query.value(0).toInt() != orders * linesPerOrder)
        return QStringLiteral("%1 lines, expected %2").arg(query.value(0).toInt()).arg(orders * linesPerOrder);
    return {};
}

} // namespace tesvane::test
