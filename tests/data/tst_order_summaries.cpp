// The per-order summaries the statistics read: after any mix of saves,
// changes, deletes and restores their figures are those of the lines
// themselves, and an older database gets them when it is opened.
#include "StatsFixture.h"
#include "TestSupport.h"
#include "backup/BackupWriter.h"
#include "backup/Restore.h"
#include "data/Connection.h"
#include "data/LineTable.h"
#include "data/Names.h"
#include "data/OrderSummaries.h"
#include "data/OrderTable.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/StatsReads.h"

#include <QSqlQuery>
#include <QtTest>
#include <random>

using namespace tesvane;
using data::StatsGroup;
using data::StatsSelection;

namespace {

const QString connectionName = QStringLiteral("summaries");

// Selections that cut the orders every way the statistics can.
QList<StatsSelection> selections()
{
    QList<StatsSelection> list;
    for (const QList<StatsGroup> &groups :
         QList<QList<StatsGroup>>{{},
                                  {StatsGroup::Month},
                                  {StatsGroup::Species},
                                  {StatsGroup::Customer, StatsGroup::Species},
                                  {StatsGroup::Kind, StatsGroup::Handler}}) {
        StatsSelection all;
        all.groups = groups;
        list << all;
        StatsSelection part = all;
        part.from = QDate(2025, 3, 1);
        part.to = QDate(2025, 9, 30);
        part.species = QStringLiteral("红松");
        part.kind = data::StatsKind::Log;
        list << part;
    }
    return list;
}

// Fails the calling test where the statistics differ from the lines' sums.
bool sameAsLines(const QSqlDatabase &db, const char *when)
{
    QString error;
    if (!data::hasOrderSummaries(db, &error)) {
        qWarning("%s: the database keeps no summaries %s", when, qPrintable(error));
        return false;
    }
    const data::StatsReads reads(db);
    for (const StatsSelection &selection : selections()) {
        data::StatsRows summed;
        data::StatsRows lines;
        error = reads.grouped(selection, &summed);
        if (error.isEmpty())
            error = reads.groupedFromLines(selection, &lines);
        if (!error.isEmpty()) {
            qWarning("%s: %s", when, qPrintable(error));
            return false;
        }
        if (summed.rows != lines.rows || summed.total != lines.total) {
            qWarning("%s: %lld groups (total %lld pieces, %s) against the lines' %lld (%lld, %s)",
                     when, qint64(summed.rows.size()), summed.total.pieces,
                     qPrintable(summed.total.volume.fixedText(4)), qint64(lines.rows.size()),
                     lines.total.pieces, qPrintable(lines.total.volume.fixedText(4)));
            return false;
        }
    }
    return true;
}

// Saves, changes and deletes orders and lines at random, each in its own
// transaction, as the editor and the main window do.
class RandomWriter
{
public:
    RandomWriter(unsigned seed, const QString &numberPrefix) : m_random(seed), m_prefix(numberPrefix) {}

    QString step(QSqlDatabase db)
    {
        data::Transaction transaction(db);
        if (!transaction.isActive())
            return transaction.errorText();
        QString error;
        const int action = pick(10);
        bool ok = true;
        if (action < 4 || m_numbers.isEmpty())
            ok = save(db, &error);
        else if (action < 8)
            ok = changeLine(db, &error);
        else if (action < 9)
            ok = deleteLine(db, &error);
        else
            ok = deleteOrder(db, &error);
        if (!ok)
            return error;
        return transaction.commit() ? QString() : transaction.errorText();
    }

private:
    int pick(int n) { return int(m_random() % unsigned(n)); }

    data::LineRow randomLine(const QString &number)
    {
        static const QStringList species = {QStringLiteral("樟子松"), QStringLiteral("红松"),
                                            QStringLiteral("落叶松"), QString()};
        data::LineRow row;
        row.orderNumber = number;
        row.species = species[pick(int(species.size()))];
        row.length = 2.0 + 0.2 * pick(20);
        row.diameter = 8 + 2 * pick(20);
        row.height = pick(2) ? QVariant(qlonglong(2 + pick(8))) : QVariant();
        row.pieces = pick(8) ? QVariant(qlonglong(1 + pick(30))) : QVariant();
        row.volume = pick(8) ? QVariant(double(pick(200000)) / 10000.0) : QVariant();
        row.unitPrice = 1000.0 + pick(500);
        row.value = double(pick(5000000)) / 100.0;
        return row;
    }

    bool save(QSqlDatabase db, QString *error)
    {
        const QString number = m_prefix + QString::number(++m_serial);
        data::HeaderRow header;
        header.kind = pick(3) ? data::names::logOrder : data::names::sawnOrder;
        header.number = number;
        header.customer = QStringList{QStringLiteral("王老板"), QStringLiteral("张老板"), QString()}[pick(3)];
        header.handler = pick(2) ? QStringLiteral("张三") : QStringLiteral("李四");
        header.species = QStringLiteral("樟子松");
        header.date = QDate(2025, 1, 1).addDays(pick(500)).toString(data::names::dateFormat);
        if (data::OrderTable(db).insert(header, error) != 1)
            return false;
        data::LineTable lines(db);
        for (int i = 1 + pick(12); i > 0; --i) {
            qint64 id = 0;
            if (!lines.insert(randomLine(number), &id, error))
                return false;
            m_lines.append({id, number});
        }
        m_numbers << number;
        return true;
    }

    bool changeLine(QSqlDatabase db, QString *error)
    {
        if (m_lines.isEmpty())
            return save(db, error);
        const auto [id, number] = m_lines[pick(int(m_lines.size()))];
        data::LineRow row = randomLine(number);
        row.id = id;
        return data::LineTable(db).update(row, pick(2) == 0, error);
    }

    bool deleteLine(QSqlDatabase db, QString *error)
    {
        if (m_lines.isEmpty())
            return save(db, error);
        const qsizetype index = pick(int(m_lines.size()));
        const qint64 id = m_lines.takeAt(index).first;
        return data::LineTable(db).remove(id, error);
    }

    bool deleteOrder(QSqlDatabase db, QString *error)
    {
        const QString number = m_numbers.takeAt(pick(int(m_numbers.size())));
        m_lines.removeIf([&](const auto &line) { return line.second == number; });
        return data::LineTable(db).removeOrder(number, error)
               && data::OrderTable(db).remove(number, error);
    }

    std::mt19937 m_random;
    QString m_prefix;
    int m_serial = 0;
    QStringList m_numbers;
    QList<std::pair<qint64, QString>> m_lines; // id, order number
};

QString openAt(const QString &path)
{
    data::DatabaseOptions options;
    options.path = path;
    return data::openConnection(options, connectionName);
}

} // namespace

class OrderSummariesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { data::closeConnection(connectionName); }
    void figuresFollowEveryWriteAndARestore();
    void oddLinesAreSummedOneByOne();
    void olderDatabaseGetsItsSummariesWhenOpened();
};

void OrderSummariesTest::figuresFollowEveryWriteAndARestore()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.sqlite"));
    const QString backupPath = dir.filePath(QStringLiteral("backup.sqlite"));
    QCOMPARE(openAt(path), QString());
    RandomWriter writer(20261213, QStringLiteral("T"));
    for (int i = 0; i < 300; ++i) {
        QCOMPARE(writer.step(QSqlDatabase::database(connectionName)), QString());
        if (i % 50 == 49)
            QVERIFY(sameAsLines(QSqlDatabase::database(connectionName), "after writes"));
    }
    QVERIFY(backup::writeBackup(path, backupPath).ok());
    // Changes after the backup, which the restore takes back.
    for (int i = 0; i < 100; ++i)
        QCOMPARE(writer.step(QSqlDatabase::database(connectionName)), QString());

    data::closeConnection(connectionName);
    const backup::RestoreOutcome restored =
        backup::restoreDatabase(path, backupPath, QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    QVERIFY2(restored.ok(), qPrintable(restored.error));
    QCOMPARE(openAt(path), QString());
    QVERIFY(sameAsLines(QSqlDatabase::database(connectionName), "after the restore"));

    // The restored file goes on keeping them.
    RandomWriter after(7, QStringLiteral("R"));
    for (int i = 0; i < 100; ++i)
        QCOMPARE(after.step(QSqlDatabase::database(connectionName)), QString());
    QVERIFY(sameAsLines(QSqlDatabase::database(connectionName), "writes after the restore"));
}

void OrderSummariesTest::oddLinesAreSummedOneByOne()
{
    QTemporaryDir dir;
    QCOMPARE(openAt(dir.filePath(QStringLiteral("db.sqlite"))), QString());
    QSqlDatabase db = QSqlDatabase::database(connectionName);
    QCOMPARE(test::fillStatsFixture(db), QString());
    // A volume SQL would round differently (a half in the fifth decimal)
    // and a text in a numeric column: the figures are still the editor's.
    const QString written = data::writeInTransaction(db, [&](QString *e) {
        data::LineTable lines(db);
        qint64 id = 0;
        data::LineRow half;
        half.orderNumber = QStringLiteral("YM1");
        half.species = QStringLiteral("樟子松");
        half.pieces = 1;
        half.volume = 0.00005;
        half.value = 0.5;
        data::LineRow text = half;
        text.volume = QStringLiteral("约0.3");
        return lines.insert(half, &id, e) && lines.insert(text, &id, e);
    });
    QCOMPARE(written, QString());
    StatsSelection november;
    november.from = QDate(2026, 11, 1);
    november.to = QDate(2026, 11, 30);
    data::StatsRows rows;
    QCOMPARE(data::StatsReads(db).grouped(november, &rows), QString());
    // The fixture's November (3 orders, 25 pieces, 2.6400 m³, 3060.68) and
    // the two lines: 0.00005 reads as 0.0001, "约0.3" as nothing.
    QCOMPARE(rows.total.orders, 3);
    QCOMPARE(rows.total.pieces, 27);
    QCOMPARE(rows.total.volume.fixedText(4), QStringLiteral("2.6401"));
    QCOMPARE(rows.total.value.fixedText(4), QStringLiteral("3061.6800"));
    QVERIFY(sameAsLines(db, "with odd lines"));

    // Once they are gone the sums come from the summaries alone again.
    QSqlQuery odd(db);
    QVERIFY(odd.exec(data::sql(db, QStringLiteral("DELETE FROM [详单表] WHERE [根] = 1 AND [订单编号] = 'YM1'"))));
    QCOMPARE(odd.numRowsAffected(), 2);
    QVERIFY(odd.exec(data::sql(db, QStringLiteral("SELECT sum([另算行数]) FROM [订单汇总]"))) && odd.next());
    QCOMPARE(odd.value(0).toLongLong(), 0);
    QVERIFY(sameAsLines(db, "without them"));
}

void OrderSummariesTest::olderDatabaseGetsItsSummariesWhenOpened()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.sqlite"));
    {
        // As the program wrote it before it kept summaries: layout 2.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(path);
        QVERIFY(raw.open());
        QCOMPARE(data::createSchema(raw), QString());
        QCOMPARE(test::fillStatsFixture(raw), QString());
        QVERIFY(QSqlQuery(raw).exec(QStringLiteral("PRAGMA user_version = 2")));
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));

    QCOMPARE(openAt(path), QString());
    QSqlDatabase db = QSqlDatabase::database(connectionName);
    QVERIFY(sameAsLines(db, "after the upgrade"));
    StatsSelection all;
    data::StatsRows rows;
    QCOMPARE(data::StatsReads(db).grouped(all, &rows), QString());
    // The fixture's figures over all dates.
    QCOMPARE(rows.total.orders, 5);
    QCOMPARE(rows.total.pieces, 33);
    QCOMPARE(rows.total.volume.fixedText(4), QStringLiteral("3.4400"));
    QCOMPARE(rows.total.value.fixedText(2), QStringLiteral("3860.68"));
}

QTEST_GUILESS_MAIN(OrderSummariesTest)
#include "tst_order_summaries.moc"
