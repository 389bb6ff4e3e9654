// --backup and --restore through the built program, as a script or a
// scheduled job would run them: exit codes, the printed path, and files.
#include "BackupFixture.h"
#include "ProgramRun.h"
#include "backup/BackupNames.h"
#include "backup/DatabaseCheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlQuery>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tesvane;
using test::BackupFixture;

namespace {

using Run = test::ProgramRun;

QString programPath()
{
    return qEnvironmentVariable("TESVANE_BUILD_DIR") + QStringLiteral("/tesvane");
}

// The printed path or message, without its line end.
Run runProgram(const QStringList &arguments)
{
    Run run = test::runBuiltProgram(QStringLiteral("tesvane"), arguments);
    run.out = run.out.trimmed();
    run.err = run.err.trimmed();
    return run;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestBackupCommand : public QObject
{
    Q_OBJECT

private slots:
    void backupThenRestore();
    void backupToOutputFile();
    void failures_data();
    void failures();
    void killedBackupLeavesNoFileUnderABackupName();
    void outputThatIsNoBackupIsRefused_data();
    void outputThatIsNoBackupIsRefused();

private:
    // A database with orders YM1 (3 lines) and YM2 (5 lines), closed, and a
    // settings file.
    bool prepare(BackupFixture &fixture, const QString &backupFolderSetting = {});
    QString config(const BackupFixture &fixture) const { return fixture.folder() + "/tesvane.ini"; }
};

bool TestBackupCommand::prepare(BackupFixture &fixture, const QString &backupFolderSetting)
{
    QSqlDatabase db = fixture.open();
    const bool filled = db.isOpen() && BackupFixture::addOrder(db, "YM1", 3)
                        && BackupFixture::addOrder(db, "YM2", 5);
    db = {};
    fixture.close();
    QSettings settings(config(fixture), QSettings::IniFormat);
    if (!backupFolderSetting.isEmpty())
        settings.setValue("backup/folder", backupFolderSetting);
    settings.setValue("update/base-url", "http://127.0.0.1:9/");
    settings.sync();
    return filled && settings.status() == QSettings::NoError;
}

void TestBackupCommand::backupThenRestore()
{
    BackupFixture fixture;
    QVERIFY(prepare(fixture, "copies"));
    const Run backupRun = runProgram({"--config", config(fixture), "--database",
                                      fixture.databasePath(), "--backup"});
    QCOMPARE(backupRun.exitCode, 0);
    const QFileInfo made(backupRun.out);
    QCOMPARE(made.absolutePath(), fixture.folder() + "/copies");
    QVERIFY2(backup::backupTime(fixture.databasePath(), made.fileName()).has_value(),
             qPrintable(made.fileName()));
    QCOMPARE(backup::verifyDatabaseFile(made.filePath()), QString());
    QCOMPARE(BackupFixture::ordersIn(made.filePath()), (QStringList{"YM1:3:6", "YM2:5:10"}));

    QSqlDatabase db = fixture.open();
    QVERIFY(BackupFixture::addOrder(db, "YM3", 4));
    db = {};
    fixture.close();

    const Run restoreRun = runProgram({"--config", config(fixture), "--database",
                                       fixture.databasePath(), "--restore", made.filePath()});
    QCOMPARE(restoreRun.exitCode, 0);
    QCOMPARE(BackupFixture::ordersIn(fixture.databasePath()), (QStringList{"YM1:3:6", "YM2:5:10"}));
    const QStringList kept = filesIn(fixture.folder()).filter("db-before-restore-");
    QCOMPARE(kept.size(), 1);
    QVERIFY(restoreRun.out.contains(kept.first()));
    QCOMPARE(BackupFixture::ordersIn(fixture.folder() + "/" + kept.first()),
             (QStringList{"YM1:3:6", "YM2:5:10", "YM3:4:8"}));
}

void TestBackupCommand::backupToOutputFile()
{
    BackupFixture fixture;
    QVERIFY(prepare(fixture));
    const QString output = fixture.folder() + "/今天的备份.sqlite";
    const Run run = runProgram({"--config", config(fixture), "--database", fixture.databasePath(),
                                "--backup", "--output", output});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, output);
    QCOMPARE(BackupFixture::ordersIn(output), (QStringList{"YM1:3:6", "YM2:5:10"}));
    // An older backup there is replaced.
    {
        QSqlDatabase db = fixture.open();
        QVERIFY(BackupFixture::addOrder(db, "YM3", 1));
        db = {};
        fixture.close();
    }
    const Run again = runProgram({"--config", config(fixture), "--database", fixture.databasePath(),
                                  "--backup", "--output", output});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(BackupFixture::ordersIn(output), (QStringList{"YM1:3:6", "YM2:5:10", "YM3:1:2"}));
    // No backup folder is made for an explicit output.
    QVERIFY(!QFileInfo::exists(fixture.folder() + "/backups"));
}

void TestBackupCommand::failures_data()
{
    QTest::addColumn<QStringList>("arguments"); // DB, CONFIG and DIR stand for the fixture's
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("backup of a missing database")
        << QStringList{"--database", "DIR/none.sqlite", "--backup"} << 1 << "none.sqlite";
    QTest::newRow("backup into a missing folder")
        << QStringList{"--database", "DB", "--backup", "--output", "DIR/no/such/x.sqlite"} << 1
        << "x.sqlite";
    QTest::newRow("restore from a text file")
        << QStringList{"--database", "DB", "--restore", "DIR/notes.txt"} << 1 << "notes.txt";
    QTest::newRow("restore from a missing file")
        << QStringList{"--database", "DB", "--restore", "DIR/gone.sqlite"} << 1 << "gone.sqlite";
    QTest::newRow("output without a command") << QStringList{"--database", "DB", "--output", "DIR/x"}
                                              << 2 << "--output";
    QTest::newRow("backup and restore at once")
        << QStringList{"--database", "DB", "--backup", "--restore", "DIR/x"} << 2 << "不能同时使用";
    QTest::newRow("option given twice")
        << QStringList{"--database", "DB", "--backup", "--output", "DIR/a.sqlite", "--output",
                       "DIR/b.sqlite"}
        << 2 << "--output 只能给一次";
}

void TestBackupCommand::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    BackupFixture fixture;
    QVERIFY(prepare(fixture));
    QVERIFY(BackupFixture::writeFile(fixture.folder() + "/notes.txt", "YM1,王五\n"));
    for (QString &argument : arguments) {
        argument.replace("DIR", fixture.folder());
        if (argument == "DB")
            argument = fixture.databasePath();
    }
    const QByteArray before = BackupFixture::readAll(fixture.databasePath());
    const QStringList filesBefore = filesIn(fixture.folder());
    const Run run = runProgram(QStringList{"--config", config(fixture)} + arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(BackupFixture::readAll(fixture.databasePath()), before);
    QCOMPARE(filesIn(fixture.folder()), filesBefore);
}

void TestBackupCommand::killedBackupLeavesNoFileUnderABackupName()
{
    BackupFixture fixture;
    QSqlDatabase db = fixture.open();
    QVERIFY2(db.isOpen(), qPrintable(fixture.error()));
    // Large enough that copying takes a while.
    for (int i = 0; i < 40; ++i)
        QVERIFY(BackupFixture::addOrder(db, QStringLiteral("YM%1").arg(i), 5000));
    db = {};
    fixture.close();
    QVERIFY(QSettings(config(fixture), QSettings::IniFormat).status() == QSettings::NoError);
    const QString folder = fixture.folder() + "/backups";

    auto partialExists = [&] {
        const QStringList names = filesIn(folder);
        return std::any_of(names.begin(), names.end(), backup::isPartialFileName);
    };
    QRandomGenerator random(20261213);
    int killedMidway = 0;
    for (int attempt = 0; attempt < 30 && killedMidway < 5; ++attempt) {
        QProcess child;
        child.start(programPath(), {"--config", config(fixture), "--database",
                                    fixture.databasePath(), "--backup"});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        // Killed once it has begun writing a file, at a varying point of the copy.
        const QStringList before = filesIn(folder);
        const int copyingMs = int(random.bounded(0, 80));
        QElapsedTimer copying;
        while (!child.waitForFinished(2)) {
            if (!copying.isValid() && filesIn(folder) != before)
                copying.start();
            if (copying.isValid() && copying.elapsed() >= copyingMs)
                break;
        }
        if (child.state() != QProcess::NotRunning) {
            child.kill(); // SIGKILL: no cleanup of any kind
            QVERIFY(child.waitForFinished());
            if (partialExists())
                ++killedMidway;
        }
        for (const QString &name : filesIn(folder)) {
            if (backup::backupTime(fixture.databasePath(), name))
                QCOMPARE(backup::verifyDatabaseFile(folder + "/" + name), QString());
            else
                QVERIFY2(backup::isPartialFileName(name), qPrintable(name));
        }
    }
    QVERIFY2(killedMidway >= 1, "no backup was ever killed while copying");
    // The next backup removes what the killed ones left.
    const Run last = runProgram({"--config", config(fixture), "--database", fixture.databasePath(),
                                 "--backup"});
    QCOMPARE(last.exitCode, 0);
    QVERIFY2(!partialExists(), qPrintable(filesIn(folder).join(' ')));
}

void TestBackupCommand::outputThatIsNoBackupIsRefused_data()
{
    QTest::addColumn<QString>("output"); // in the fixture's folder
    QTest::addColumn<QString>("reason");
    const QString itself = QStringLiteral("就是数据库");
    QTest::newRow("the database") << "db.sqlite" << itself;
    QTest::newRow("another spelling") << "sub/../db.sqlite" << itself;
    QTest::newRow("symbolic link") << "link.sqlite" << itself;
    QTest::newRow("hard link") << "hard.sqlite" << itself;
    QTest::newRow("write-ahead log") << "db.sqlite-wal" << "日志文件（-wal）";
    QTest::newRow("shared memory file") << "db.sqlite-shm" << "日志文件（-shm）";
    QTest::newRow("journal, not there now") << "db.sqlite-journal" << "日志文件（-journal）";
    QTest::newRow("link to the log") << "walLink" << "日志文件（-wal）";
    QTest::newRow("folder") << "sub" << "不是普通文件";
    QTest::newRow("pipe") << "pipe" << "不是普通文件";
    QTest::newRow("unrelated file") << "notes.txt" << "不是本程序的数据库";
}

void TestBackupCommand::outputThatIsNoBackupIsRefused()
{
    QFETCH(QString, output);
    QFETCH(QString, reason);
    BackupFixture fixture;
    QVERIFY(prepare(fixture));
    const QString dir = fixture.folder() + "/";
    QVERIFY(QDir().mkpath(dir + "sub"));
    QVERIFY(QFile::link(fixture.databasePath(), dir + "link.sqlite"));
    QVERIFY(QFile::link(fixture.databasePath() + "-wal", dir + "walLink"));
    QVERIFY(::link(QFile::encodeName(fixture.databasePath()).constData(),
                   QFile::encodeName(dir + "hard.sqlite").constData())
            == 0);
    QVERIFY(::mkfifo(QFile::encodeName(dir + "pipe").constData(), 0600) == 0);
    QVERIFY(BackupFixture::writeFile(dir + "notes.txt", "YM1,王五\n"));

    // Another program saves orders all the while.
    QProcess saver;
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(QStringLiteral(TESVANE_CRASH_SAVER), {fixture.databasePath(), "11"});
    QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
    auto stopSaver = qScopeGuard([&] {
        saver.kill();
        saver.waitForFinished();
    });
    QTRY_VERIFY_WITH_TIMEOUT(BackupFixture::ordersIn(fixture.databasePath()).size() > 3, 60000);
    // Everything but the database and its journal files, which come and go.
    const auto others = [&] {
        return QDir(fixture.folder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
            .filter(QRegularExpression("^(?!db\\.sqlite)"));
    };
    const QStringList othersBefore = others();

    const Run run = runProgram({"--config", config(fixture), "--database", fixture.databasePath(),
                                "--backup", "--output", dir + output});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QVERIFY(saver.state() == QProcess::Running);
    // The writer rewrites its orders: their numbers stay.
    const auto numbers = [](const QStringList &orders) {
        QStringList list;
        for (const QString &order : orders)
            list << order.section(':', 0, 0);
        return list;
    };
    const QStringList committed = numbers(BackupFixture::ordersIn(fixture.databasePath()));
    stopSaver.dismiss();
    saver.kill();
    QVERIFY(saver.waitForFinished());

    // Nothing touched: the database whole with every order the writer had
    // committed, the other files as they were.
    QString integrity;
    QStringList after;
    {
        QSqlDatabase check = QSqlDatabase::addDatabase("QSQLITE", "check");
        check.setDatabaseName(fixture.databasePath());
        if (check.open()) {
            QSqlQuery query(check);
            if (query.exec("PRAGMA integrity_check") && query.next())
                integrity = query.value(0).toString();
            query.finish();
            after = numbers(BackupFixture::orders(check));
        }
        check.close();
    }
    QSqlDatabase::removeDatabase("check");
    QCOMPARE(integrity, "ok");
    for (const QString &number : committed)
        QVERIFY2(after.contains(number), qPrintable(number));
    QCOMPARE(others(), othersBefore);
    QVERIFY(QFileInfo(dir + "link.sqlite").isSymLink());
    QCOMPARE(QFileInfo(dir + "hard.sqlite").size(), QFileInfo(fixture.databasePath()).size());
    QCOMPARE(BackupFixture::readAll(dir + "notes.txt"), QByteArray("YM1,王五\n"));
    struct stat pipe {};
    QVERIFY(::stat(QFile::encodeName(dir + "pipe").constData(), &pipe) == 0 && S_ISFIFO(pipe.st_mode));
    QVERIFY(QFileInfo(dir + "sub").isDir());
}

QTEST_GUILESS_MAIN(TestBackupCommand)
#include "test_backup_command.moc"
