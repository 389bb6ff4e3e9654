// A restore from the main window's 备份 menu after the statistics window was
// opened: the statistics window keeps its own connection, and the restore
// must close and reopen it with the others, so that every window then reads
// the restored database.
#include "AppWindowFixture.h"
#include "BackupFixture.h"
#include "app/BackupMenu.h"
#include "app/OrderListModel.h"
#include "backup/window/BackupController.h"
#include "backup/window/RestoreDialog.h"
#include "stats/window/StatsTableModel.h"
#include "stats/window/StatsWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace tesvane;
using test::BackupFixture;
using test::ModalScript;

namespace {

// The total row of the statistics from December 2026 on as "orders|pieces",
// read through the real window: opened with 统计, queried, closed.
QString statisticsTotal(app::TForm1 *main)
{
    QString total;
    bool done = false;
    stats::StatsWindow *window = nullptr;
    ModalScript script({
        [&](QWidget *modal) {
            window = qobject_cast<stats::StatsWindow *>(modal);
            if (!window)
                return false;
            window->dtp_ks->setDate(QDate(2026, 12, 1));
            window->dtp_js->setDate(QDate(9999, 12, 31)); // the last day there is
            window->cbb_fz2->setCurrentIndex(0); // （无）
            QObject::connect(window, &stats::StatsWindow::queryFinished, window, [&] { done = true; });
            window->btn_cx->click();
            return true;
        },
        [&](QWidget *modal) {
            if (modal != window || !done)
                return false;
            const QAbstractItemModel *model = window->model();
            const int last = model->rowCount() - 1;
            if (last >= 0)
                total = model->index(last, 1).data().toString() + '|'
                        + model->index(last, 2).data().toString();
            window->reject();
            return true;
        },
    });
    main->btn_tj->click();
    if (!QTest::qWaitFor([&] { return script.finished() || !script.failure().isEmpty(); }, 30000)
        || !script.failure().isEmpty())
        return QStringLiteral("script failed: ") + script.failure();
    return total;
}

QStringList listedNumbers(app::TForm1 *main)
{
    QStringList numbers;
    const auto *model = main->listModel();
    const int column = model->record().indexOf(QStringLiteral("检尺码单号"));
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->index(row, column).data().toString();
    numbers.sort();
    return numbers;
}

} // namespace

class TestRestoreWindow : public QObject
{
    Q_OBJECT

private slots:
    void restoreAfterTheStatisticsWindowReachesEveryWindow();
};

void TestRestoreWindow::restoreAfterTheStatisticsWindowReachesEveryWindow()
{
    test::AppWindowFixture f;
    QVERIFY2(f.open(), qPrintable(f.error()));
    QVERIFY(BackupFixture::addOrder(f.db().db(), "YM1", 3));
    QVERIFY(f.makeWindows());

    data::DatabaseOptions options;
    options.path = f.db().path();
    backup::BackupPlace place;
    place.databasePath = f.db().path();
    place.folder = f.db().folder() + "/backups";
    backup::BackupController backups(options, place);
    app::attachBackups(*f.main(), backups, nullptr);

    QSignalSpy ended(&backups, &backup::BackupController::backupEnded);
    f.main()->pmnBackupNow->trigger();
    QVERIFY(ended.wait(30000));
    QCOMPARE(ended.first().first().toBool(), true);

    // Later work, seen in the statistics window, which keeps its connection.
    QVERIFY(BackupFixture::addOrder(f.db().db(), "YM2", 2));
    f.main()->refreshListKeepingRow();
    QCOMPARE(listedNumbers(f.main()), (QStringList{"YM1", "YM2"}));
    QCOMPARE(statisticsTotal(f.main()), "2|10");

    ModalScript choose({[](QWidget *modal) {
        auto *dialog = qobject_cast<backup::RestoreDialog *>(modal);
        if (!dialog)
            return false;
        dialog->list->selectRow(0);
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
        return true;
    }});
    f.main()->pmnRestore->trigger();
    QTRY_VERIFY2(choose.finished(), qPrintable(choose.failure()));

    const QStringList texts = f.messages().texts();
    QCOMPARE(texts.size(), 2); // the question, then the outcome
    QVERIFY2(texts.last().startsWith("已恢复到"), qPrintable(texts.join('\n')));
    QCOMPARE(listedNumbers(f.main()), QStringList{"YM1"});
    QCOMPARE(statisticsTotal(f.main()), "1|6");
    // The order editor's connection writes into the restored file.
    QVERIFY(BackupFixture::addOrder(QSqlDatabase::database(data::connections::editor), "YM3", 1));
    QCOMPARE(BackupFixture::ordersIn(f.db().path()), (QStringList{"YM1:3:6", "YM3:1:2"}));
    f.close();
}

QTEST_MAIN(TestRestoreWindow)
#include "test_restore_window.moc"
