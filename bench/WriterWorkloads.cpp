// Writers waiting their turn: two connections saving at once against one
// saving the same orders alone.
#include "Workloads.h"

#include "data/Connection.h"
#include "data/Names.h"
#include "editor/LineSetModel.h"
#include "editor/OrderWriter.h"

#include <QAtomicInteger>
#include <QMutex>
#include <QThread>
#include <memory>
#include <vector>

namespace tesvane::bench {

namespace {

constexpr int linesPerOrder = 10;
// Every order these workloads save starts with it, so the clean-up finds them.
const QString numberPrefix = QStringLiteral("YW2099");

QString nextNumber()
{
    static QAtomicInteger<qint64> serial;
    return numberPrefix + QStringLiteral("%1").arg(serial.fetchAndAddRelaxed(1) + 1, 13, 10, QLatin1Char('0'));
}

// Saves `orders` orders of ten lines through the editor's save on db.
QString saveOrders(const QSqlDatabase &db, int orders)
{
    editor::OrderWriter writer(db);
    for (int order = 0; order < orders; ++order) {
        editor::HeaderToWrite header{data::names::logOrder, nextNumber(), QStringLiteral("鑫达木业"),
                                     QStringLiteral("张三"), QStringLiteral("樟子松"), QDate(2026, 12, 1)};
        editor::LineSetModel lines;
        lines.startPending(header.number);
        for (int i = 0; i < linesPerOrder; ++i) {
            const int pieces = 1 + i % 5;
            if (QString error = lines.appendLine(
                    {QStringLiteral("樟子松"), QStringLiteral("4"), QStringLiteral("20"), {},
                     QString::number(pieces), QString::number(0.1602 * pieces, 'f', 4),
                     QStringLiteral("1200"), QString::number(0.1602 * pieces * 1200, 'f', 2)});
                !error.isEmpty())
                return error;
        }
        const editor::SaveResult saved = writer.saveNewOrder(header, lines);
        if (!saved.ok)
            return QStringLiteral("two-writers: ") + saved.error;
    }
    return {};
}

QString removeSavedOrders(const sqlite::Connection &raw)
{
    const QByteArray like = (numberPrefix + u'%').toUtf8();
    const QByteArray statement = "BEGIN; DELETE FROM \"详单表\" WHERE \"订单编号\" LIKE '" + like
                                 + "'; DELETE FROM \"码单表\" WHERE \"检尺码单号\" LIKE '" + like + "'; COMMIT;";
    if (sqlite3_exec(raw.handle(), statement.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return {};
    const QString error = QString::fromUtf8(sqlite3_errmsg(raw.handle()));
    sqlite3_exec(raw.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

} // namespace

PairTiming twoWriters(BenchContext &ctx)
{
    const int orders = ctx.quick ? 100 : 1000;
    data::DatabaseOptions options;
    options.path = ctx.facts.path;
    const QStringList names{QStringLiteral("bench.writer.1"), QStringLiteral("bench.writer.2")};

    Step program;
    program.body = [&] {
        QMutex lock;
        QString failure;
        std::vector<std::unique_ptr<QThread>> threads;
        for (const QString &name : names) {
            // A connection belongs to the thread that opens it, as a
            // window's does.
            threads.emplace_back(QThread::create([&, name] {
                QString error = data::openConnection(options, name);
                if (error.isEmpty())
                    error = saveOrders(QSqlDatabase::database(name, false), orders / 2);
                data::closeConnection(name);
                QMutexLocker locker(&lock);
                if (failure.isEmpty())
                    failure = error;
            }));
        }
        for (auto &thread : threads)
            thread->start();
        for (auto &thread : threads)
            thread->wait();
        return failure;
    };
    program.cleanUp = [&] { return removeSavedOrders(*ctx.raw); };

    Step baseline;
    baseline.body = [&] { return saveOrders(ctx.db, orders); };
    baseline.cleanUp = program.cleanUp;

    // Each run commits a thousand times: fewer runs than the others.
    return timePair(qMin(ctx.runs, 3), program, baseline);
}

} // namespace tesvane::bench
