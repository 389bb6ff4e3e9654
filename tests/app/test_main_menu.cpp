// The main window's menu bar: each item opens what its button or popup item
// opens, on the same order, and 关于 tells the version.
#include "AppWindowFixture.h"
#include "app/OrderListModel.h"
#include "app/TForm1.h"
#include "compare/window/ScaleCompareWindow.h"
#include "data/Names.h"
#include "editor/window/TForm3.h"
#include "settings/TForm2.h"
#include "stats/window/StatsWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSqlRecord>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

using namespace tesvane;

class MainMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menusAndItemsInTheirOrder();
    void itemOpensItsWindow_data();
    void itemOpensItsWindow();
    void compareTakesTheSelectedOrder();
    void backupAndImportAreThePopupsOwnItems();
    void updateRunsTheCheck();
    void aboutTellsTheVersion();
    void barLeavesTheControlsInPlace();

private:
    QAction *item(const QString &name) const;

    test::AppWindowFixture f;
    std::unique_ptr<settings::TForm2> m_settings;
};

void MainMenuTest::init()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QVERIFY(f.db().openAnother(data::connections::settingsWindow).isOpen());
    QVERIFY(f.db().addOrder(data::names::logOrder, "YM1", QStringLiteral("甲木业")));
    QVERIFY(f.db().addOrder(data::names::logOrder, "YM2", QStringLiteral("乙木业")));
    QVERIFY(f.makeWindows());
    m_settings = std::make_unique<settings::TForm2>(
        QSqlDatabase::database(data::connections::settingsWindow), f.main());
    f.main()->setSettingsWindow(m_settings.get());
}

void MainMenuTest::cleanup()
{
    if (f.main())
        f.main()->setSettingsWindow(nullptr);
    m_settings.reset();
    f.close();
}

QAction *MainMenuTest::item(const QString &name) const
{
    // Only what the bar's menus hold counts, not an action elsewhere.
    for (QAction *menuAction : f.main()->menuBar()->actions()) {
        for (QAction *action : menuAction->menu()->actions()) {
            if (action->objectName() == name)
                return action;
        }
    }
    return nullptr;
}

void MainMenuTest::menusAndItemsInTheirOrder()
{
    QStringList shown;
    for (QAction *menuAction : f.main()->menuBar()->actions()) {
        QStringList texts;
        for (QAction *action : menuAction->menu()->actions())
            texts << action->text();
        shown << menuAction->text() + ": " + texts.join(", ");
    }
    QCOMPARE(shown, QStringList({"订单: 新建原木订单, 新建锯材订单, 导入码单…, 材积对照…, 到货核对…",
                                 "工具: 单价, 统计, 备份, 更新", "帮助: 关于"}));
}

void MainMenuTest::itemOpensItsWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("window"); // the class of the modal window it opens
    QTest::addColumn<QString>("caption");
    QTest::newRow("new log order") << "mnuNewLog" << "tesvane::editor::TForm3" << "新建原木订单";
    QTest::newRow("new sawn order") << "mnuNewSawn" << "tesvane::editor::TForm3" << "新建锯材订单";
    QTest::newRow("unit prices") << "mnuPrices" << "tesvane::settings::TForm2" << "";
    QTest::newRow("statistics") << "mnuStats" << "tesvane::stats::StatsWindow" << "";
}

void MainMenuTest::itemOpensItsWindow()
{
    QFETCH(QString, name);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QAction *action = item(name);
    QVERIFY(action);
    QString opened;
    QString title;
    test::ModalScript script({[&](QWidget *modal) {
        opened = QString::fromLatin1(modal->metaObject()->className());
        title = modal->windowTitle();
        modal->close();
        return true;
    }});
    action->trigger();
    QTRY_VERIFY2(script.finished(), qPrintable(script.failure()));
    QCOMPARE(opened, window);
    if (!caption.isEmpty())
        QCOMPARE(title, caption);
    QVERIFY(f.messages().messages().isEmpty());
}

void MainMenuTest::compareTakesTheSelectedOrder()
{
    QAction *compare = item("mnuCompare");
    QVERIFY(compare);
    for (const QString &number : {QStringLiteral("YM1"), QStringLiteral("YM2")}) {
        QTableView *list = f.main()->dbg1;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const auto record = f.main()->listModel()->record(row);
            if (record.value(data::names::orderNumber).toString() == number)
                list->setCurrentIndex(list->model()->index(row, 1));
        }
        QString compared;
        test::ModalScript script({test::closeAfter<compare::ScaleCompareWindow>(
            [&](compare::ScaleCompareWindow *window) {
                compared = window->comparison().orderNumber;
            })});
        QTimer::singleShot(0, f.main(), [compare] { compare->trigger(); });
        QTRY_VERIFY2(script.finished(), qPrintable(script.failure()));
        QCOMPARE(compared, number);
    }
}

void MainMenuTest::backupAndImportAreThePopupsOwnItems()
{
    // One action each, so the bar can never do other than the popup does,
    // and Ctrl+I stays one shortcut.
    QAction *import = item("pmnImport");
    QCOMPARE(import, f.main()->pmnImport);
    QCOMPARE(import->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    QVERIFY(f.main()->pm1->actions().contains(import));

    QMenu *backup = f.main()->mnuTools->findChild<QMenu *>("mnuBackup");
    QVERIFY(backup);
    QCOMPARE(backup->actions(), QList<QAction *>({f.main()->pmnBackupNow, f.main()->pmnRestore}));
    QCOMPARE(f.main()->pm_bf->actions(), backup->actions());
}

void MainMenuTest::updateRunsTheCheck()
{
    // No update server is set, so 更新 asked by the user says where to set
    // one, as the button does; a check still running from the start-up
    // would make the click do nothing.
    QTRY_VERIFY(f.main()->btn_gx->isEnabled());
    f.messages().clear();
    item("mnuUpdate")->trigger();
    QCOMPARE(f.messages().messages().size(), 1);
    const QString menuText = f.messages().lastText();
    f.messages().clear();
    f.main()->btn_gx->click();
    QCOMPARE(f.messages().texts(), QStringList({menuText}));
}

void MainMenuTest::aboutTellsTheVersion()
{
    item("mnuAbout")->trigger();
    QCOMPARE(f.messages().messages().size(), 1);
    const ui::ShownMessage shown = f.messages().messages().first();
    QCOMPARE(shown.caption, QStringLiteral("关于"));
    QVERIFY2(QRegularExpression(QStringLiteral("^Tesvane .*\n版本 \\d+\\.\\d+\\.\\d+\\.\\d+$"))
                 .match(shown.text)
                 .hasMatch(),
             qPrintable(shown.text));
}

void MainMenuTest::barLeavesTheControlsInPlace()
{
    // Above the controls, which keep their designed places in the client
    // area under it.
    const QRect bar = f.main()->menuBar()->geometry();
    QVERIFY(bar.height() > 0);
    QVERIFY(f.main()->centralWidget()->geometry().top() >= bar.bottom());
    QCOMPARE(f.main()->edit1->geometry(), QRect(10, 11, 311, 28));
    QCOMPARE(f.main()->btn_bf->geometry(), QRect(915, 8, 60, 33));
    QCOMPARE(f.main()->dbg1->geometry().topLeft(), QPoint(8, 48));
}

QTEST_MAIN(MainMenuTest)
#include "test_main_menu.moc"
