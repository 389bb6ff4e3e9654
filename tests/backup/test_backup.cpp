// Backups and restores on real database files: what a backup holds while
// orders are being saved, what the backup folder looks like afterwards, and
// that a restore gives back exactly the backed-up orders or changes nothing.
#include "BackupFixture.h"
#include "backup/BackupList.h"
#include "backup/BackupNames.h"
#include "backup/BackupSettings.h"
#include "backup/BackupWriter.h"
#include "backup/DatabaseCheck.h"
#include "backup/Restore.h"
#include "backup/WriteWatch.h"
#include "TestSupport.h"
#include "data/Sql.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

using namespace tesvane;
using test::BackupFixture;

namespace {

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

const QDateTime fixedNow = QDateTime(QDate(2026, 12, 13), QTime(9, 30, 5));

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void backupHoldsCommittedOrdersOnly();
    void backupsTakenDuringSavesHoldWholeOrders();
    void backupFolderGetsNamedVerifiedCopiesAndIsPruned();
    void failedBackupRemovesNothing();
    void backupPlaceFromSettings_data();
    void backupPlaceFromSettings();
    void restoreGivesBackTheOrdersOfThatMoment();
    void restoreIntoAMissingDatabase();
    void refusedRestoreChangesNothing_data();
    void refusedRestoreChangesNothing();
    void restoreRefusedWhileTheDatabaseIsOpen();
    void sameSecondBackupsAndKeptCopiesGetDistinctNames();
    void partialFilesOfKilledRunsAreRemoved();
    void writeWatchSeesCommitsOfOtherConnections();
};

void TestBackup::backupHoldsCommittedOrdersOnly()
{
    BackupFixture fixture;
    QSqlDatabase db = fixture.open();
    QVERIFY2(db.isOpen(), qPrintable(fixture.error()));
    QVERIFY(BackupFixture::addOrder(db, "YM1", 3));
    QVERIFY(BackupFixture::addOrder(db, "YM2", 5));

    // Another window's connection is in the middle of saving a large order.
    QSqlDatabase writer = fixture.open("fixture.writer");
    QVERIFY(writer.transaction());
    QSqlQuery header(writer);
    QVERIFY(header.exec(data::sql(writer, "INSERT INTO [码单表] ([检尺码单号], [根数]) VALUES ('YM3', 10000)")));
    QSqlQuery line(writer);
    QVERIFY(line.prepare(data::sql(writer, "INSERT INTO [详单表] ([订单编号], [根]) VALUES ('YM3', ?)")));
    for (int i = 0; i < 5000; ++i) {
        line.addBindValue(2);
        QVERIFY(line.exec());
    }

    const QString during = fixture.folder() + "/during.sqlite";
    const backup::BackupOutcome first = backup::writeBackup(fixture.databasePath(), during);
    QVERIFY2(first.ok(), qPrintable(first.error));
    QCOMPARE(first.path, during);
    QCOMPARE(BackupFixture::ordersIn(during), (QStringList{"YM1:3:6", "YM2:5:10"}));

    QVERIFY(writer.commit());
    const QString after = fixture.folder() + "/after.sqlite";
    const backup::BackupOutcome second = backup::writeBackup(fixture.databasePath(), after);
    QVERIFY2(second.ok(), qPrintable(second.error));
    QCOMPARE(BackupFixture::ordersIn(after), (QStringList{"YM1:3:6", "YM2:5:10", "YM3:5000:10000"}));
    QVERIFY(!QFileInfo(after).permissions().testFlag(QFileDevice::ReadOther));
}

void TestBackup::backupsTakenDuringSavesHoldWholeOrders()
{
    BackupFixture fixture;
    QVERIFY2(fixture.open().isOpen(), qPrintable(fixture.error()));
    fixture.close();
    // A second program saves orders of a few hundred lines, and rewrites
    // each, without pause.
    QProcess saver;
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(QStringLiteral(TESVANE_CRASH_SAVER), {fixture.databasePath(), "7"});
    QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
    auto stopSaver = qScopeGuard([&] {
        saver.kill();
        saver.waitForFinished();
    });

    // Backups start once the saver has stored its first order.
    auto saverStored = [&] {
        const QStringList orders = BackupFixture::ordersIn(fixture.databasePath());
        return !orders.isEmpty() && orders.first().startsWith("YM");
    };
    QTRY_VERIFY_WITH_TIMEOUT(saverStored(), 60000);
    for (int i = 0; i < 12; ++i) {
        const QString path = fixture.folder() + QStringLiteral("/copy%1.sqlite").arg(i);
        const backup::BackupOutcome outcome = backup::writeBackup(fixture.databasePath(), path);
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QVERIFY(saver.state() == QProcess::Running);
        const QStringList orders = BackupFixture::ordersIn(path);
        QVERIFY(!orders.isEmpty() && orders.first().startsWith("YM"));
        // Header sums (pieces) equal the sums of the lines stored with them,
        // and no line lacks its header.
        const QString name = "check" + QString::number(i);
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", name);
            copy.setDatabaseName(path);
            QVERIFY(copy.open());
            QSqlQuery query(copy);
            QVERIFY(query.exec("SELECT count(*) FROM [码单表] AS h WHERE h.[根数] IS NOT "
                               "(SELECT sum(l.[根]) FROM [详单表] AS l WHERE l.[订单编号] = h.[检尺码单号])"));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 0);
            QVERIFY(query.exec("SELECT count(*) FROM [详单表] AS l WHERE NOT EXISTS "
                               "(SELECT 1 FROM [码单表] AS h WHERE h.[检尺码单号] = l.[订单编号])"));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(name);
    }
}

void TestBackup::backupFolderGetsNamedVerifiedCopiesAndIsPruned()
{
    BackupFixture fixture;
    QSqlDatabase db = fixture.open();
    QVERIFY2(db.isOpen(), qPrintable(fixture.error()));
    QVERIFY(BackupFixture::addOrder(db, "YM1", 4));

    const QString folder = fixture.folder() + "/backups";
    QVERIFY(QDir().mkpath(folder));
    // Older backups (only their names count for the keep rule) and files
    // that are not this database's backups.
    const QStringList old{"db-20261212-090000.sqlite", "db-20261211-090000.sqlite",
                          "db-20261210-090000.sqlite", "db-20251105-090000.sqlite"};
    const QStringList foreign{"other-20200101-000000.sqlite", "db-before-restore-20200101-000000.sqlite",
                              "notes.txt", "db-2026121-090000.sqlite"};
    for (const QString &name : old + foreign)
        QVERIFY(BackupFixture::writeFile(folder + "/" + name, "x"));

    backup::BackupPlace place;
    place.databasePath = fixture.databasePath();
    place.folder = folder;
    place.keep = 2;
    const backup::BackupOutcome outcome = backup::backupToFolder(place, fixedNow);
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(outcome.path, folder + "/db-20261213-093005.sqlite");
    QCOMPARE(backup::verifyDatabaseFile(outcome.path), QString());
    QCOMPARE(BackupFixture::ordersIn(outcome.path), QStringList{"YM1:4:8"});

    // Kept: the two newest; December's newest is the new one. The others of
    // December go, and November 2025 lies outside the twelve months.
    QStringList expected = foreign + QStringList{"db-20261213-093005.sqlite", "db-20261212-090000.sqlite"};
    expected.sort();
    QCOMPARE(filesIn(folder), expected);
    QStringList removed = outcome.removed;
    removed.sort();
    QCOMPARE(removed, (QStringList{"db-20251105-090000.sqlite", "db-20261210-090000.sqlite",
                                   "db-20261211-090000.sqlite"}));

    const QList<backup::BackupEntry> listed = backup::listBackups(fixture.databasePath(), folder);
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed[0].file.fileName, "db-20261213-093005.sqlite");
    QCOMPARE(listed[0].file.taken, fixedNow);
    QCOMPARE(listed[0].file.size, QFileInfo(outcome.path).size());
    QCOMPARE(listed[0].summary.orders, 1);
    QCOMPARE(listed[0].summary.lines, 4);
    QVERIFY(!listed[1].error.isEmpty()); // the one-byte stand-in
    QCOMPARE(backup::newestBackupTime(fixture.databasePath(), folder), fixedNow);
}

void TestBackup::failedBackupRemovesNothing()
{
    BackupFixture fixture;
    const QString folder = fixture.folder() + "/backups";
    QVERIFY(QDir().mkpath(folder));
    const QStringList old{"db-20200101-090000.sqlite", "db-20200102-090000.sqlite"};
    for (const QString &name : old)
        QVERIFY(BackupFixture::writeFile(folder + "/" + name, "x"));
    backup::BackupPlace place;
    place.databasePath = fixture.databasePath(); // never created
    place.folder = folder;
    place.keep = 1;
    const backup::BackupOutcome outcome = backup::backupToFolder(place, fixedNow);
    QVERIFY(!outcome.ok());
    QVERIFY(outcome.error.contains(fixture.databasePath()));
    QCOMPARE(filesIn(folder), old);
}

void TestBackup::backupPlaceFromSettings_data()
{
    QTest::addColumn<QVariant>("folder");
    QTest::addColumn<QVariant>("keep");
    QTest::addColumn<QString>("expectedFolder");
    QTest::addColumn<int>("expectedKeep");
    QTest::newRow("defaults") << QVariant() << QVariant() << "/data/shop/backups" << 30;
    QTest::newRow("relative folder") << QVariant("copies/daily") << QVariant("7")
                                     << "/data/shop/copies/daily" << 7;
    QTest::newRow("absolute folder") << QVariant("/mnt/usb/tally/") << QVariant(12) << "/mnt/usb/tally" << 12;
    QTest::newRow("blank folder, zero keep") << QVariant("  ") << QVariant("0") << "/data/shop/backups" << 30;
    QTest::newRow("keep not a number") << QVariant() << QVariant("many") << "/data/shop/backups" << 30;
    QTest::newRow("negative keep") << QVariant() << QVariant("-4") << "/data/shop/backups" << 30;
}

void TestBackup::backupPlaceFromSettings()
{
    QFETCH(QVariant, folder);
    QFETCH(QVariant, keep);
    QFETCH(QString, expectedFolder);
    QFETCH(int, expectedKeep);
    const backup::BackupPlace place = backup::backupPlace("/data/shop/orders.sqlite", folder, keep);
    QCOMPARE(place.databasePath, "/data/shop/orders.sqlite");
    QCOMPARE(place.folder, expectedFolder);
    QCOMPARE(place.keep, expectedKeep);
}

void TestBackup::restoreGivesBackTheOrdersOfThatMoment()
{
    BackupFixture fixture;
    QSqlDatabase db = fixture.open();
    QVERIFY2(db.isOpen(), qPrintable(fixture.error()));
    QVERIFY(BackupFixture::addOrder(db, "YM1", 3));
    QVERIFY(BackupFixture::addOrder(db, "YM2", 5));
    const QString saved = fixture.folder() + "/saved.sqlite";
    QVERIFY(backup::writeBackup(fixture.databasePath(), saved).ok());

    // Later: an order added, one deleted, all of it still in the log.
    QVERIFY(BackupFixture::addOrder(db, "YM3", 2));
    QSqlQuery remove(db);
    QVERIFY(remove.exec(data::sql(db, "DELETE FROM [详单表] WHERE [订单编号] = 'YM1'")));
    QVERIFY(remove.exec(data::sql(db, "DELETE FROM [码单表] WHERE [检尺码单号] = 'YM1'")));
    const QStringList later{"YM2:5:10", "YM3:2:4"};
    QCOMPARE(BackupFixture::orders(db), later);
    db = {};
    fixture.close();

    const backup::RestoreOutcome outcome =
        backup::restoreDatabase(fixture.databasePath(), saved, fixedNow);
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(outcome.keptPath, fixture.folder() + "/db-before-restore-20261213-093005.sqlite");
    QCOMPARE(BackupFixture::ordersIn(outcome.keptPath), later);
    QCOMPARE(backup::verifyDatabaseFile(outcome.keptPath), QString());

    db = fixture.open();
    QVERIFY2(db.isOpen(), qPrintable(fixture.error()));
    QCOMPARE(BackupFixture::orders(db), (QStringList{"YM1:3:6", "YM2:5:10"}));
    // The restored database takes new orders as before.
    QVERIFY(BackupFixture::addOrder(db, "YM4", 1));
    db = {};
    fixture.close();
    QVERIFY(!filesIn(fixture.folder()).filter(".part").size());
}

void TestBackup::restoreIntoAMissingDatabase()
{
    BackupFixture fixture;
    QSqlDatabase db = fixture.open();
    QVERIFY(BackupFixture::addOrder(db, "YM1", 2));
    const QString saved = fixture.folder() + "/saved.sqlite";
    QVERIFY(backup::writeBackup(fixture.databasePath(), saved).ok());
    db = {};
    fixture.close();
    QVERIFY(QFile::remove(fixture.databasePath()));

    const backup::RestoreOutcome outcome =
        backup::restoreDatabase(fixture.databasePath(), saved, fixedNow);
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QVERIFY(outcome.keptPath.isEmpty());
    QCOMPARE(BackupFixture::ordersIn(fixture.databasePath()), QStringList{"YM1:2:4"});
}

void TestBackup::refusedRestoreChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text file") << "text";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("truncated backup") << "truncated";
    QTest::newRow("another program's database") << "foreign";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("backup of a later program") << "later";
    // An older layout that the program would refuse to open afterwards.
    QTest::newRow("repeated order numbers") << "repeated";
}

void TestBackup::refusedRestoreChangesNothing()
{
    QFETCH(QString, kind);
    BackupFixture fixture;
    QSqlDatabase db = fixture.open();
    QVERIFY2(db.isOpen(), qPrintable(fixture.error()));
    QVERIFY(BackupFixture::addOrder(db, "YM1", 400));
    const QString good = fixture.folder() + "/good.sqlite";
    QVERIFY(backup::writeBackup(fixture.databasePath(), good).ok());
    db = {};
    fixture.close();

    const QString candidate = fixture.folder() + "/candidate.sqlite";
    if (kind == "text") {
        QVERIFY(BackupFixture::writeFile(candidate, "YM1,王五,2026-12-01\nYM2,赵六,2026-12-02\n"));
    } else if (kind == "empty") {
        QVERIFY(BackupFixture::writeFile(candidate, {}));
    } else if (kind == "truncated") {
        const QByteArray whole = BackupFixture::readAll(good);
        QVERIFY(whole.size() > 8192);
        QVERIFY(BackupFixture::writeFile(candidate, whole.left(whole.size() / 2)));
    } else if (kind == "foreign") {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "fixture.foreign");
        other.setDatabaseName(candidate);
        QVERIFY(other.open());
        QSqlQuery query(other);
        QVERIFY(query.exec("CREATE TABLE contacts (name TEXT, phone TEXT)"));
        QVERIFY(query.exec("INSERT INTO contacts VALUES ('王五', '123')"));
        other.close();
    } else if (kind == "later") {
        QVERIFY(QFile::copy(good, candidate));
        QSqlDatabase later = QSqlDatabase::addDatabase("QSQLITE", "fixture.later");
        later.setDatabaseName(candidate);
        QVERIFY(later.open());
        QVERIFY(QSqlQuery(later).exec("PRAGMA user_version = 9999"));
        later.close();
    } else if (kind == "repeated") {
        QVERIFY(QFile::copy(good, candidate));
        QSqlDatabase older = QSqlDatabase::addDatabase("QSQLITE", "fixture.older");
        older.setDatabaseName(candidate);
        QVERIFY(older.open());
        QVERIFY(test::repeatNumberInOlderLayout(older, "YM1"));
        older.close();
    }

    const QByteArray before = BackupFixture::readAll(fixture.databasePath());
    const QStringList filesBefore = filesIn(fixture.folder());
    const backup::RestoreOutcome outcome =
        backup::restoreDatabase(fixture.databasePath(), candidate, fixedNow);
    QVERIFY(!outcome.ok());
    QVERIFY2(outcome.error.contains(candidate), qPrintable(outcome.error));
    if (kind == "repeated")
        QVERIFY2(outcome.error.contains("同一个订单编号") && outcome.error.contains("YM1"),
                 qPrintable(outcome.error));
    QCOMPARE(BackupFixture::readAll(fixture.databasePath()), before);
    QCOMPARE(filesIn(fixture.folder()), filesBefore);
}

void TestBackup::restoreRefusedWhileTheDatabaseIsOpen()
{
    BackupFixture fixture;
    QSqlDatabase db = fixture.open();
    QVERIFY2(db.isOpen(), qPrintable(fixture.error()));
    QVERIFY(BackupFixture::addOrder(db, "YM1", 2));
    const QString saved = fixture.folder() + "/saved.sqlite";
    QVERIFY(backup::writeBackup(fixture.databasePath(), saved).ok());
    QVERIFY(BackupFixture::addOrder(db, "YM2", 2));

    // A connection of this very program still has it (its log not yet
    // folded in): refused, and not blamed on another program.
    backup::RestoreOutcome outcome = backup::restoreDatabase(fixture.databasePath(), saved, fixedNow);
    QVERIFY(!outcome.ok());
    QVERIFY2(outcome.error.contains("本程序仍有连接") && !outcome.error.contains("其他程序"),
             qPrintable(outcome.error));
    QCOMPARE(BackupFixture::orders(db), (QStringList{"YM1:2:4", "YM2:2:4"}));
    QVERIFY(BackupFixture::addOrder(db, "YM3", 1));
    db = {};
    fixture.close();

    // Another program saves orders into it: said in plain words, the
    // engine's own text after 详情.
    QProcess saver;
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(QStringLiteral(TESVANE_CRASH_SAVER), {fixture.databasePath(), "5"});
    QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
    auto stopSaver = qScopeGuard([&] {
        saver.kill();
        saver.waitForFinished();
    });
    QTRY_VERIFY_WITH_TIMEOUT(BackupFixture::ordersIn(fixture.databasePath()).size() > 3, 60000);
    outcome = backup::restoreDatabase(fixture.databasePath(), saved, fixedNow);
    QVERIFY(!outcome.ok());
    const int detail = int(outcome.error.indexOf("详情："));
    QVERIFY2(outcome.error.contains("正被其他程序使用") && detail > 0, qPrintable(outcome.error));
    QVERIFY2(!outcome.error.left(detail).contains("locked"), qPrintable(outcome.error));
    QVERIFY(saver.state() == QProcess::Running);
    QVERIFY(filesIn(fixture.folder()).filter("before-restore").isEmpty());
}

void TestBackup::sameSecondBackupsAndKeptCopiesGetDistinctNames()
{
    BackupFixture fixture;
    QSqlDatabase db = fixture.open();
    QVERIFY2(db.isOpen(), qPrintable(fixture.error()));
    QVERIFY(BackupFixture::addOrder(db, "YM1", 1));
    backup::BackupPlace place;
    place.databasePath = fixture.databasePath();
    place.folder = fixture.folder() + "/backups";
    const backup::BackupOutcome first = backup::backupToFolder(place, fixedNow);
    QVERIFY2(first.ok(), qPrintable(first.error));
    QVERIFY(BackupFixture::addOrder(db, "YM2", 1));
    const backup::BackupOutcome second = backup::backupToFolder(place, fixedNow);
    QVERIFY2(second.ok(), qPrintable(second.error));
    QCOMPARE(filesIn(place.folder),
             (QStringList{"db-20261213-093005-2.sqlite", "db-20261213-093005.sqlite"}));
    QCOMPARE(BackupFixture::ordersIn(first.path), QStringList{"YM1:1:2"});
    QCOMPARE(BackupFixture::ordersIn(second.path), (QStringList{"YM1:1:2", "YM2:1:2"}));
    // Listed newest first, the second of the second first.
    const QList<backup::BackupFile> listed = backup::listBackupFiles(place.databasePath, place.folder);
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed[0].path, second.path);
    QCOMPARE(listed[1].path, first.path);
    db = {};
    fixture.close();

    // Two restores within one second: the second is not refused, and each
    // keeps its own copy.
    const backup::RestoreOutcome restored = backup::restoreDatabase(place.databasePath, first.path, fixedNow);
    QVERIFY2(restored.ok(), qPrintable(restored.error));
    const backup::RestoreOutcome again = backup::restoreDatabase(place.databasePath, second.path, fixedNow);
    QVERIFY2(again.ok(), qPrintable(again.error));
    QCOMPARE(restored.keptPath, fixture.folder() + "/db-before-restore-20261213-093005.sqlite");
    QCOMPARE(again.keptPath, fixture.folder() + "/db-before-restore-20261213-093005-2.sqlite");
    QCOMPARE(BackupFixture::ordersIn(restored.keptPath), (QStringList{"YM1:1:2", "YM2:1:2"}));
    QCOMPARE(BackupFixture::ordersIn(again.keptPath), QStringList{"YM1:1:2"});
    QCOMPARE(BackupFixture::ordersIn(place.databasePath), (QStringList{"YM1:1:2", "YM2:1:2"}));
}

void TestBackup::partialFilesOfKilledRunsAreRemoved()
{
    BackupFixture fixture;
    QSqlDatabase db = fixture.open();
    QVERIFY2(db.isOpen(), qPrintable(fixture.error()));
    QVERIFY(BackupFixture::addOrder(db, "YM1", 1));
    db = {};
    fixture.close();
    const QString folder = fixture.folder() + "/backups";
    QVERIFY(QDir().mkpath(folder));

    // A process that has ended, and one that runs.
    QProcess ended;
    ended.start(QStringLiteral(TESVANE_CRASH_SAVER), {}); // exits at once: no arguments
    QVERIFY(ended.waitForStarted());
    const qint64 endedId = ended.processId();
    QVERIFY(endedId > 0);
    QVERIFY(ended.waitForFinished());
    const QString dead = QString::number(endedId);
    QProcess running;
    running.start(QStringLiteral(TESVANE_CRASH_SAVER), {fixture.folder() + "/other.sqlite", "1"});
    QVERIFY(running.waitForStarted());
    auto stopRunning = qScopeGuard([&] {
        running.kill();
        running.waitForFinished();
    });
    const QString alive = QString::number(running.processId());
    QVERIFY(dead != alive);

    const QString backupName = "db-20261212-090000.sqlite";
    const QStringList killed{backupName + "." + dead + ".part",
                             backupName + "." + dead + ".part-journal"};
    const QStringList kept{backupName + "." + alive + ".part", // still being written
                           "notes." + dead + ".part",         // not this program's
                           "other-20261212-090000.sqlite." + dead + ".part"};
    for (const QString &name : killed + kept)
        QVERIFY(BackupFixture::writeFile(folder + "/" + name, "half"));
    backup::BackupPlace place;
    place.databasePath = fixture.databasePath();
    place.folder = folder;
    const backup::BackupOutcome outcome = backup::backupToFolder(place, fixedNow);
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QStringList expected = kept + QStringList{"db-20261213-093005.sqlite"};
    expected.sort();
    QCOMPARE(filesIn(folder), expected);

    // The same for an explicit output file.
    const QString output = fixture.folder() + "/out.sqlite";
    QVERIFY(BackupFixture::writeFile(output + "." + dead + ".part", "half"));
    QVERIFY(BackupFixture::writeFile(output + "." + alive + ".part", "half"));
    QVERIFY(backup::writeBackup(fixture.databasePath(), output).ok());
    QVERIFY(!QFileInfo::exists(output + "." + dead + ".part"));
    QVERIFY(QFileInfo::exists(output + "." + alive + ".part"));
}

void TestBackup::writeWatchSeesCommitsOfOtherConnections()
{
    BackupFixture fixture;
    QSqlDatabase db = fixture.open();
    QVERIFY2(db.isOpen(), qPrintable(fixture.error()));
    backup::WriteWatch watch(fixture.databasePath());
    QVERIFY(watch.isWatching());
    QVERIFY(!watch.sawWrites());
    QCOMPARE(BackupFixture::orders(db), QStringList{}); // reading is no write
    QSqlQuery failing(db);
    QVERIFY(!failing.exec(data::sql(db, "INSERT INTO [码单表] ([no such column]) VALUES (1)")));
    QVERIFY(!watch.sawWrites());
    QVERIFY(BackupFixture::addOrder(db, "YM1", 1));
    QVERIFY(watch.sawWrites());

    // A restore pauses the watch; a refused one changed nothing, a done one
    // counts as a write.
    backup::WriteWatch paused(fixture.databasePath());
    paused.pause();
    paused.resume(false);
    QVERIFY(!paused.sawWrites());
    QVERIFY(BackupFixture::addOrder(db, "YM2", 1));
    QVERIFY(paused.sawWrites());
    backup::WriteWatch replaced(fixture.databasePath());
    replaced.pause();
    replaced.resume(true);
    QVERIFY(replaced.sawWrites());
}

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
