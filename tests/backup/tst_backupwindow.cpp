// The program's side of backups: status texts, start-up and end-of-run
// backups, and a restore from the window that reopens the windows'
// connections under the handles they hold.
#include "BackupFixture.h"
#include "TestSupport.h"
#include "backup/window/BackupController.h"
#include "backup/BackupList.h"
#include "backup/window/RestoreDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace tesvane;
using test::BackupFixture;

namespace {

struct Setup
{
    test::TempDatabase database; // TForm1.con1
    QSqlDatabase settings;       // TForm2.con1
    backup::BackupPlace place;
    QLabel status;

    Setup()
    {
        settings = database.openAnother(data::connections::settingsWindow);
        place.databasePath = database.path();
        place.folder = database.folder() + "/backups";
    }
    data::DatabaseOptions options() const
    {
        data::DatabaseOptions options;
        options.path = database.path();
        return options;
    }
};

bool waitForBackup(backup::BackupController &controller)
{
    QSignalSpy ended(&controller, &backup::BackupController::backupEnded);
    return ended.wait(30000) && ended.first().first().toBool();
}

} // namespace

class TestBackupWindow : public QObject
{
    Q_OBJECT

private slots:
    void startupBackupWhenDueWithStatusTexts();
    void failedBackupIsReportedAsFailure();
    void restoreReopensTheWindowsConnections();
    void cancelledOrRefusedRestoreKeepsTheDatabase();
    void serverOptionMakesNoFileBackups();
    void backupAtExitOnlyAfterWrites();
    void restoreListShowsBackups();
};

void TestBackupWindow::startupBackupWhenDueWithStatusTexts()
{
    Setup setup;
    QVERIFY2(setup.database.isOpen(), qPrintable(setup.database.error()));
    backup::BackupController controller(setup.options(), setup.place);
    controller.setWindow(nullptr, &setup.status);

    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(controller.startIfDue(now)); // no backup yet
    QCOMPARE(setup.status.text(), "正在备份…");
    QVERIFY(waitForBackup(controller));
    const QList<backup::BackupFile> files = backup::listBackupFiles(setup.database.path(), setup.place.folder);
    QCOMPARE(files.size(), 1);
    QCOMPARE(setup.status.text(), "已备份到 " + QDir::toNativeSeparators(files.first().path));

    QVERIFY(!controller.startIfDue(now.addSecs(23 * 3600))); // less than a day old
    QVERIFY(controller.startIfDue(now.addSecs(25 * 3600)));
    QVERIFY(waitForBackup(controller));
}

void TestBackupWindow::failedBackupIsReportedAsFailure()
{
    Setup setup;
    QVERIFY(BackupFixture::writeFile(setup.database.folder() + "/plain", "x"));
    setup.place.folder = setup.database.folder() + "/plain/backups"; // under a file
    backup::BackupController controller(setup.options(), setup.place);
    controller.setWindow(nullptr, &setup.status);
    QVERIFY(controller.backupNow());
    QSignalSpy ended(&controller, &backup::BackupController::backupEnded);
    QVERIFY(ended.wait(30000));
    QCOMPARE(ended.first().first().toBool(), false);
    QVERIFY2(setup.status.text().startsWith("备份失败："), qPrintable(setup.status.text()));
    QVERIFY(!setup.status.text().contains("已备份"));
}

void TestBackupWindow::restoreReopensTheWindowsConnections()
{
    Setup setup;
    QVERIFY(BackupFixture::addOrder(setup.database.db(), "YM1", 3));
    backup::BackupController controller(setup.options(), setup.place);
    controller.setWindow(nullptr, &setup.status);
    int refreshed = 0;
    QStringList seenOnRefresh;
    controller.setAfterRestore([&] {
        ++refreshed;
        seenOnRefresh = BackupFixture::orders(setup.settings);
    });
    QVERIFY(controller.backupNow());
    QVERIFY(waitForBackup(controller));
    const backup::BackupFile saved =
        backup::listBackupFiles(setup.database.path(), setup.place.folder).first();

    // Later work, written through both windows' connections.
    QVERIFY(BackupFixture::addOrder(setup.database.db(), "YM2", 2));
    QVERIFY(BackupFixture::addOrder(setup.settings, "YM3", 1));
    controller.setChooser([&](QWidget *, const QList<backup::BackupEntry> &backups) {
        return backups.first().file.path;
    });

    test::MessageRecorder messages;
    controller.restore();
    QCOMPARE(messages.messages().size(), 2);
    QCOMPARE(messages.messages()[0].kind, ui::MessageKind::Question);
    QVERIFY2(messages.messages()[0].text.contains(saved.taken.toString("yyyy-MM-dd HH:mm:ss")),
             qPrintable(messages.messages()[0].text));
    QCOMPARE(messages.messages()[1].kind, ui::MessageKind::Information);
    QVERIFY2(messages.lastText().contains("db-before-restore-"), qPrintable(messages.lastText()));

    // The handles the windows hold read the restored database and can write.
    QCOMPARE(refreshed, 1);
    QCOMPARE(seenOnRefresh, QStringList{"YM1:3:6"});
    QCOMPARE(BackupFixture::orders(setup.database.db()), QStringList{"YM1:3:6"});
    QVERIFY(BackupFixture::addOrder(setup.database.db(), "YM4", 1));
    QCOMPARE(BackupFixture::orders(setup.settings), (QStringList{"YM1:3:6", "YM4:1:2"}));
    const QStringList kept = QDir(setup.database.folder()).entryList({"db-before-restore-*.sqlite"});
    QCOMPARE(kept.size(), 1);
    QVERIFY2(messages.messages()[0].text.contains(kept.first()), qPrintable(messages.messages()[0].text));
    QCOMPARE(BackupFixture::ordersIn(setup.database.folder() + "/" + kept.first()),
             (QStringList{"YM1:3:6", "YM2:2:4", "YM3:1:2"}));
    // A restore is a change: the end of the run backs up again.
    QVERIFY(controller.backupAtExit().isEmpty());
    QCOMPARE(backup::listBackupFiles(setup.database.path(), setup.place.folder).size() >= 1, true);
}

void TestBackupWindow::cancelledOrRefusedRestoreKeepsTheDatabase()
{
    Setup setup;
    QVERIFY(BackupFixture::addOrder(setup.database.db(), "YM1", 3));
    backup::BackupController controller(setup.options(), setup.place);
    QVERIFY(controller.backupNow());
    QVERIFY(waitForBackup(controller));
    QVERIFY(BackupFixture::addOrder(setup.database.db(), "YM2", 2));
    const backup::BackupFile saved =
        backup::listBackupFiles(setup.database.path(), setup.place.folder).first();
    const QStringList current{"YM1:3:6", "YM2:2:4"};

    test::MessageRecorder messages;
    messages.answerNext(false);
    QVERIFY(!controller.restoreFrom(saved));
    QCOMPARE(BackupFixture::orders(setup.database.db()), current);

    // The backup went bad on the disk since it was listed.
    QVERIFY(BackupFixture::writeFile(saved.path, "not a database any more"));
    messages.clear();
    QVERIFY(!controller.restoreFrom(saved));
    QCOMPARE(messages.messages().size(), 2);
    QCOMPARE(messages.messages()[1].kind, ui::MessageKind::Warning);
    QVERIFY2(messages.lastText().contains(saved.path), qPrintable(messages.lastText()));
    QCOMPARE(BackupFixture::orders(setup.database.db()), current);
    QCOMPARE(BackupFixture::orders(setup.settings), current);
    QVERIFY(BackupFixture::addOrder(setup.settings, "YM3", 1));
    QVERIFY(QDir(setup.database.folder()).entryList({"*before-restore*"}).isEmpty());
}

void TestBackupWindow::serverOptionMakesNoFileBackups()
{
    Setup setup;
    data::DatabaseOptions server = setup.options();
    server.driver = "QPSQL";
    backup::BackupController controller(server, setup.place);
    controller.setWindow(nullptr, &setup.status);
    test::MessageRecorder messages;
    QVERIFY(!controller.startIfDue(QDateTime::currentDateTime()));
    QVERIFY(!controller.backupNow());
    controller.restore();
    QCOMPARE(messages.texts().size(), 2);
    for (const QString &text : messages.texts())
        QVERIFY2(text.contains("pg_dump"), qPrintable(text));
    QVERIFY(BackupFixture::addOrder(setup.database.db(), "YM1", 1));
    QCOMPARE(controller.backupAtExit(), QString());
    QVERIFY(!QFileInfo::exists(setup.place.folder));
    QCOMPARE(setup.status.text(), QString());
}

void TestBackupWindow::backupAtExitOnlyAfterWrites()
{
    Setup setup;
    {
        backup::BackupController idle(setup.options(), setup.place);
        QCOMPARE(BackupFixture::orders(setup.database.db()), QStringList{}); // reading only
        QCOMPARE(idle.backupAtExit(), QString());
        QVERIFY(!QFileInfo::exists(setup.place.folder));
    }
    backup::BackupController busy(setup.options(), setup.place);
    QVERIFY(BackupFixture::addOrder(setup.settings, "YM1", 2));
    QCOMPARE(busy.backupAtExit(), QString());
    const QList<backup::BackupFile> files = backup::listBackupFiles(setup.database.path(), setup.place.folder);
    QCOMPARE(files.size(), 1);
    QCOMPARE(BackupFixture::ordersIn(files.first().path), QStringList{"YM1:2:4"});
}

void TestBackupWindow::restoreListShowsBackups()
{
    backup::BackupEntry good;
    good.file = {"db-20261213-093005.sqlite", "/b/db-20261213-093005.sqlite",
                 QDateTime(QDate(2026, 12, 13), QTime(9, 30, 5)), 2048};
    good.summary = {12, 3456};
    backup::BackupEntry broken;
    broken.file = {"db-20261212-080000.sqlite", "/b/db-20261212-080000.sqlite",
                   QDateTime(QDate(2026, 12, 12), QTime(8, 0)), 1};
    broken.error = "file is not a database";
    backup::RestoreDialog dialog({good, broken});
    QCOMPARE(dialog.list->rowCount(), 2);
    QCOMPARE(dialog.list->item(0, 0)->text(), "2026-12-13 09:30:05");
    QCOMPARE(dialog.list->item(0, 2)->text(), "12");
    QCOMPARE(dialog.list->item(0, 3)->text(), "3456");
    QVERIFY(!dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
    dialog.list->selectRow(1); // unreadable: cannot be chosen
    QCOMPARE(dialog.selectedPath(), QString());
    dialog.list->selectRow(0);
    QCOMPARE(dialog.selectedPath(), "/b/db-20261213-093005.sqlite");
    QVERIFY(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

QTEST_MAIN(TestBackupWindow)
#include "tst_backupwindow.moc"
