// A save is all or nothing even when the program dies in the middle of it:
// a child process saving large orders is killed at random moments, and the
// database must never hold a header without its lines, lines without a
// header, or a header whose sums disagree with its lines.
#include "TestSupport.h"
#include "data/Connection.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>

using namespace tesvane;

class TestSaveCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedSavesLeaveWholeOrders();

private:
    void verifyWholeOrders(test::TempDatabase &database);
};

void TestSaveCrash::verifyWholeOrders(test::TempDatabase &database)
{
    QCOMPARE(database.scalar("SELECT count(*) FROM [详单表] AS l WHERE NOT EXISTS "
                             "(SELECT 1 FROM [码单表] AS h WHERE h.[检尺码单号] = l.[订单编号])")
                 .toInt(),
             0);
    // Every order the helper saves has lines.
    QCOMPARE(database.scalar("SELECT count(*) FROM [码单表] AS h WHERE NOT EXISTS "
                             "(SELECT 1 FROM [详单表] AS l WHERE h.[检尺码单号] = l.[订单编号])")
                 .toInt(),
             0);
    QCOMPARE(database.scalar("SELECT count(*) FROM (SELECT [检尺码单号] FROM [码单表] "
                             "GROUP BY [检尺码单号] HAVING count(*) > 1)")
                 .toInt(),
             0);
    // The header carries the sums of exactly the lines stored with it (a
    // rewrite that kept the old header or the old lines would differ).
    QCOMPARE(database.scalar("SELECT count(*) FROM [码单表] AS h WHERE h.[根数] <> "
                             "(SELECT sum(l.[根]) FROM [详单表] AS l WHERE l.[订单编号] = h.[检尺码单号]) "
                             "OR abs(h.[材积] - (SELECT sum(l.[材积]) FROM [详单表] AS l "
                             "WHERE l.[订单编号] = h.[检尺码单号])) > 0.00005 "
                             "OR abs(h.[价值] - (SELECT sum(l.[价值]) FROM [详单表] AS l "
                             "WHERE l.[订单编号] = h.[检尺码单号])) > 0.00005")
                 .toInt(),
             0);
}

void TestSaveCrash::killedSavesLeaveWholeOrders()
{
    test::TempDatabase database;
    QVERIFY2(database.isOpen(), qPrintable(database.error()));
    const QString helper = QStringLiteral(TESVANE_CRASH_SAVER);
    QVERIFY(QFileInfo::exists(helper));

    QRandomGenerator random(20261212);
    QElapsedTimer elapsed;
    elapsed.start();
    int kills = 0;
    while (kills < 40 && elapsed.elapsed() < 60000) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(helper, {database.path(), QString::number(kills + 1)});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        // waitForFinished returns false when the time runs out: the helper
        // was still saving, as it should.
        QVERIFY2(!child.waitForFinished(int(random.bounded(40, 700))),
                 "the saving helper stopped by itself");
        child.kill(); // SIGKILL: no cleanup of any kind in the helper
        QVERIFY(child.waitForFinished());
        ++kills;
        verifyWholeOrders(database);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(kills >= 10);
    // The helper got far enough to store orders, rewritten ones among them.
    const int orders = database.scalar("SELECT count(*) FROM [码单表]").toInt();
    qInfo("%d kills, %d orders stored", kills, orders);
    QVERIFY(orders >= kills / 2);
}

QTEST_GUILESS_MAIN(TestSaveCrash)
#include "test_save_crash.moc"
