#include "TestSupport.h"
#include "app/OrderListModel.h"
#include "app/TForm1.h"
#include "backup/BackupWriter.h"
#include "backup/Restore.h"
#include "data/ConnectionRegistry.h"
#include "data/Names.h"
#include "update/ProgramVersion.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

using namespace tesvane;

namespace {

// The order numbers the main list shows, top to bottom.
QStringList listedNumbers(const app::OrderListModel *model)
{
    QStringList numbers;
    const int column = model->record().indexOf(data::names::orderNumber);
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->index(row, column).data().toString();
    return numbers;
}

QList<int> rowNumbers(const app::OrderListModel *model)
{
    QList<int> numbers;
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->index(row, model->serialColumn()).data().toInt();
    return numbers;
}

// The caption the running program must show: "Tesvane" and the first two
// parts of the project's version read as one number (2.2.0.0 shows as
// Tesvane2.2). Empty when the version cannot be read.
QString captionForProjectVersion()
{
    const QStringList parts = test::projectVersion().split(QLatin1Char('.'));
    if (parts.size() < 2)
        return {};
    return QStringLiteral("Tesvane") + QString::number(QStringLiteral("%1.%2").arg(parts[0], parts[1]).toDouble());
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startupListShowsEveryOrderWithTheListColumns();
    void emptyTableShowsTitlesOnly();
    void statusBarNamesTheDatabaseFile();
    void backupButtonFollowsTheOtherButtons();
    void search_data();
    void search();
    void rowNumbersRestartAfterSearch();
    void searchBoxPromptClickAndEnter();
    void allKeepsTheSearchText();
    void longListKeepsAFarCurrentRow();
    void longListReadsEveryRowBack();
    void restoreWhileTheListIsHalfRead();
    void engineErrorMidListIsShown();
    void versionNumberRule_data();
    void versionNumberRule();
    void storedSumsShowWhole_data();
    void storedSumsShowWhole();
    void regainedFocusTellsOnceThatTheFileWent();

private:
    std::unique_ptr<test::TempDatabase> m_db;
    std::unique_ptr<test::MessageRecorder> m_messages;
};

void TestMainWindow::init()
{
    m_db = std::make_unique<test::TempDatabase>();
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    m_messages = std::make_unique<test::MessageRecorder>();
}

void TestMainWindow::cleanup()
{
    m_messages.reset();
    m_db.reset();
}

void TestMainWindow::startupListShowsEveryOrderWithTheListColumns()
{
    QVERIFY(m_db->addOrder(data::names::logOrder, "YM20261201080000001", "甲木业"));
    QVERIFY(m_db->addOrder(data::names::sawnOrder, "JC20261201080000002", "乙木业"));
    app::TForm1 window(m_db->db());
    window.FormCreate();

    const QString caption = captionForProjectVersion();
    QVERIFY2(!caption.isEmpty(), "no project version in the top CMakeLists.txt");
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(listedNumbers(window.listModel()),
             QStringList({"YM20261201080000001", "JC20261201080000002"}));
    QCOMPARE(rowNumbers(window.listModel()), QList<int>({1, 2}));

    // Titles in the list's order; 材种 hidden; no cell editing.
    const auto *model = window.listModel();
    const QHeaderView *header = window.dbg1->horizontalHeader();
    QStringList titles;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!window.dbg1->isColumnHidden(logical))
            titles << model->headerData(logical, Qt::Horizontal).toString();
    }
    QCOMPARE(titles, QStringList({"序号", "订单类型", "订单编号", "客户名称", "检尺日期", "经手人",
                                  "根数", "材积", "价值"}));
    QCOMPARE(window.dbg1->columnWidth(model->record().indexOf("检尺码单号")), 180);
    QCOMPARE(window.dbg1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(window.dbg1->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(window.dbg1->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(m_messages->messages().isEmpty());
}

void TestMainWindow::longListKeepsAFarCurrentRow()
{
    // More orders than the list reads at first: it reads the rest as they
    // are shown, and a refresh still finds a row far down.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                       "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [检尺日期]) "
                       "SELECT '原木订单', printf('YM20261201%09d', i), '甲木业', '2026-12-01' FROM n"));
    app::TForm1 window(m_db->db());
    window.FormCreate();
    auto *model = window.listModel();
    while (model->canFetchMore())
        model->fetchMore();
    QCOMPARE(model->rowCount(), 600);
    const int numberColumn = model->record().indexOf(data::names::orderNumber);
    window.dbg1->setCurrentIndex(model->index(550, numberColumn));

    window.refreshListKeepingRow();
    QCOMPARE(window.dbg1->currentIndex().row(), 550);
    QCOMPARE(window.dbg1->currentIndex().data().toString(), QStringLiteral("YM20261201000000551"));
    QCOMPARE(model->index(550, model->serialColumn()).data().toInt(), 551);
}

void TestMainWindow::backupButtonFollowsTheOtherButtons()
{
    app::TForm1 window(m_db->db());
    QCOMPARE(window.btn_bf->objectName(), "btn_bf");
    QCOMPARE(window.btn_bf->text(), "备份");
    QCOMPARE(window.btn_bf->geometry(), QRect(915, 8, 60, 33));
    QCOMPARE(window.btn_bf->font(), window.btn_dj->font());
    QCOMPARE(window.btn_bf->menu(), window.pm_bf);
    QStringList items;
    for (const QAction *action : window.pm_bf->actions())
        items << action->text();
    QCOMPARE(items, QStringList({"立即备份", "恢复…"}));
    // Left to right: 设置, 统计, 备份, then 更新 and the list.
    QCOMPARE(window.btn_tj->nextInFocusChain(), window.btn_bf);
    QCOMPARE(window.btn_bf->nextInFocusChain(), window.btn_gx);
}

// Rows are read and kept a page at a time: every row of a long list reads
// back as stored, texts of every length, empty and missing values included.
void TestMainWindow::longListReadsEveryRowBack()
{
    const QString names = QStringLiteral("甲乙丙丁戊己庚辛");
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 237) "
                       "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [根数], [材积]) "
                       "SELECT '原木订单', printf('YM%d', i), substr(?, 1, i % 8), i, "
                       "CASE WHEN i % 5 = 0 THEN NULL ELSE i + 0.25 END FROM n",
                       {names}));
    app::OrderListModel model(m_db->db());
    QCOMPARE(model.showAll(), QString());
    while (model.canFetchMore())
        model.fetchMore();
    QCOMPARE(model.rowCount(), 237);
    const QSqlRecord columns = model.record();
    for (int row = 0; row < model.rowCount(); ++row) {
        const int i = row + 1;
        const auto shown = [&](const char *column) {
            return model.index(row, columns.indexOf(column)).data().toString();
        };
        QCOMPARE(shown("检尺码单号"), QStringLiteral("YM%1").arg(i));
        QCOMPARE(shown("客户名称"), names.left(i % 8));
        QCOMPARE(shown("根数"), QString::number(i));
        QCOMPARE(shown("材积"), i % 5 == 0 ? QString() : QStringLiteral("%1.25").arg(i));
        QCOMPARE(model.record(row).value("检尺码单号").toString(), QStringLiteral("YM%1").arg(i));
    }
}

// The list reads its rows straight from the engine; a restore must still
// be able to close the connection halfway through them, and the list then
// shows the restored orders.
void TestMainWindow::restoreWhileTheListIsHalfRead()
{
    for (const char *number : {"YM1", "YM2", "YM3"})
        QVERIFY(m_db->addOrder(data::names::logOrder, number, QStringLiteral("王老板")));
    const QString backupPath = m_db->folder() + QStringLiteral("/backup.sqlite");
    QVERIFY(backup::writeBackup(m_db->path(), backupPath).ok());
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 237) "
                       "INSERT INTO [码单表] ([订单类型], [检尺码单号]) SELECT '原木订单', printf('JC%d', i) FROM n"));
    app::OrderListModel model(m_db->db());
    QCOMPARE(model.showAll(), QString());
    model.fetchMore();
    QVERIFY(model.canFetchMore());
    const int halfRead = model.rowCount();
    QVERIFY(halfRead > 3 && halfRead < 240);

    data::ConnectionRegistry &connections = data::ConnectionRegistry::instance();
    QCOMPARE(connections.suspendAll(), QString());
    const backup::RestoreOutcome restored =
        backup::restoreDatabase(m_db->path(), backupPath, QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    QVERIFY2(restored.ok(), qPrintable(restored.error));
    QCOMPARE(connections.reopenAll(), QString());

    // What was read stays; the rest of the old file is not read any more.
    while (model.canFetchMore())
        model.fetchMore();
    QCOMPARE(model.rowCount(), halfRead);
    QCOMPARE(model.refresh(), QString());
    while (model.canFetchMore())
        model.fetchMore();
    QCOMPARE(listedNumbers(&model), (QStringList{"YM1", "YM2", "YM3"}));
}

// An engine error while the grid reads on ends the list where it failed and
// shows the standard error box.
void TestMainWindow::engineErrorMidListIsShown()
{
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
                       "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称]) "
                       "SELECT '原木订单', printf('YM%d', i), '甲木业' FROM n"));
    // Rows past the 60th fail as they are read: abs() of the smallest
    // 64-bit integer overflows.
    QVERIFY(m_db->exec("ALTER TABLE [码单表] RENAME TO [码单表原表]"));
    QVERIFY(m_db->exec("CREATE VIEW [码单表] AS SELECT *, CASE WHEN [序号] > 60 "
                       "THEN abs([序号] * 0 - 9223372036854775807 - 1) END AS [故障] FROM [码单表原表]"));
    app::TForm1 window(m_db->db());
    window.FormCreate();
    QCOMPARE(window.listModel()->rowCount(), 50);
    QVERIFY(m_messages->messages().isEmpty());

    window.listModel()->fetchMore();
    QCOMPARE(window.listModel()->rowCount(), 60);
    QVERIFY(!window.listModel()->canFetchMore());
    QTRY_COMPARE(m_messages->messages().size(), 1);
    QVERIFY2(m_messages->lastText().contains("overflow"), qPrintable(m_messages->lastText()));
}

void TestMainWindow::emptyTableShowsTitlesOnly()
{
    app::TForm1 window(m_db->db());
    window.FormCreate();
    QCOMPARE(window.listModel()->rowCount(), 0);
    QVERIFY(window.listModel()->columnCount() > 0);
    QVERIFY(m_messages->messages().isEmpty());
}

void TestMainWindow::statusBarNamesTheDatabaseFile()
{
    // Opened by a name relative to the current folder, as the program does
    // by default when started from its build folder.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_db->folder()));
    data::DatabaseOptions options;
    options.path = QFileInfo(m_db->path()).fileName();
    const QString error = data::openConnection(options, "relative");
    QDir::setCurrent(before);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    {
        app::TForm1 window(QSqlDatabase::database("relative"));
        QCOMPARE(window.statusPanel2->text(), "数据库：" + m_db->path());
        QCOMPARE(window.statusPanel1->text(), QString()); // the update's panel stays free
    }
    data::closeConnection("relative");
}

void TestMainWindow::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");

    // Fixture: see search().
    QTest::newRow("part of a number") << "0002" << QStringList({"JC20261201080000002"});
    QTest::newRow("customer in Chinese") << "木业" << QStringList({"YM20261201080000001", "JC20261201080000002"});
    QTest::newRow("blanks around are trimmed") << "  甲木业 \t" << QStringList({"YM20261201080000001"});
    QTest::newRow("only blanks match all")
        << "   " << QStringList({"YM20261201080000001", "JC20261201080000002", "YM20261201080000003", "YM20261201080000004"});
    QTest::newRow("a quote is just a character") << "O'Brien" << QStringList({"YM20261201080000003"});
    QTest::newRow("a lone quote") << "'" << QStringList({"YM20261201080000003"});
    QTest::newRow("percent is a wildcard") << "甲%业" << QStringList({"YM20261201080000001"});
    QTest::newRow("underscore is a wildcard") << "5_5" << QStringList({"YM20261201080000004"});
    QTest::newRow("no match") << "不存在" << QStringList();
    QTest::newRow("the prompt searches for itself") << app::TForm1::searchPrompt << QStringList();
}

void TestMainWindow::search()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QVERIFY(m_db->addOrder(data::names::logOrder, "YM20261201080000001", "甲木业"));
    QVERIFY(m_db->addOrder(data::names::sawnOrder, "JC20261201080000002", "乙木业"));
    QVERIFY(m_db->addOrder(data::names::logOrder, "YM20261201080000003", "O'Brien"));
    QVERIFY(m_db->addOrder(data::names::logOrder, "YM20261201080000004", "5x5 Timber"));

    app::TForm1 window(m_db->db());
    window.FormCreate();
    window.edit1->setText(typed);
    window.btn_s->click();

    QCOMPARE(listedNumbers(window.listModel()), expected);
    QVERIFY2(m_messages->messages().isEmpty(), qPrintable(m_messages->texts().join('\n')));
    QCOMPARE(window.edit1->text(), typed); // the box keeps its text
}

void TestMainWindow::rowNumbersRestartAfterSearch()
{
    for (int i = 1; i <= 5; ++i)
        QVERIFY(m_db->addOrder(data::names::logOrder, QStringLiteral("YM2026120108000000%1").arg(i),
                               i % 2 ? "单数客户" : "双数客户"));
    app::TForm1 window(m_db->db());
    window.FormCreate();
    QCOMPARE(rowNumbers(window.listModel()), QList<int>({1, 2, 3, 4, 5}));

    window.edit1->setText("双数");
    window.btn_s->click();
    QCOMPARE(listedNumbers(window.listModel()), QStringList({"YM20261201080000002", "YM20261201080000004"}));
    QCOMPARE(rowNumbers(window.listModel()), QList<int>({1, 2}));

    window.btn_qb->click();
    QCOMPARE(rowNumbers(window.listModel()), QList<int>({1, 2, 3, 4, 5}));
}

void TestMainWindow::searchBoxPromptClickAndEnter()
{
    QVERIFY(m_db->addOrder(data::names::logOrder, "YM20261201080000001", "甲"));
    QVERIFY(m_db->addOrder(data::names::logOrder, "YM20261201080000002", "乙"));
    app::TForm1 window(m_db->db());
    window.FormCreate();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.edit1->text(), app::TForm1::searchPrompt);
    QCOMPARE(window.edit1->palette().color(QPalette::Text), QColor(Qt::gray));

    // A click empties the box, also when it holds typed text.
    QTest::mouseClick(window.edit1, Qt::LeftButton);
    QCOMPARE(window.edit1->text(), QString());
    QCOMPARE(window.edit1->palette().color(QPalette::Text), QColor(Qt::black));
    QTest::keyClicks(window.edit1, "0002");
    QTest::mouseClick(window.edit1, Qt::LeftButton);
    QCOMPARE(window.edit1->text(), QString());

    // Enter searches.
    QTest::keyClicks(window.edit1, "0002");
    QTest::keyClick(window.edit1, Qt::Key_Return);
    QCOMPARE(listedNumbers(window.listModel()), QStringList({"YM20261201080000002"}));
}

void TestMainWindow::allKeepsTheSearchText()
{
    QVERIFY(m_db->addOrder(data::names::logOrder, "YM20261201080000001", "甲"));
    QVERIFY(m_db->addOrder(data::names::logOrder, "YM20261201080000002", "乙"));
    app::TForm1 window(m_db->db());
    window.FormCreate();
    window.edit1->setText("乙");
    window.btn_s->click();
    QCOMPARE(window.listModel()->rowCount(), 1);
    window.btn_qb->click();
    QCOMPARE(window.listModel()->rowCount(), 2);
    QCOMPARE(window.edit1->text(), QStringLiteral("乙"));
}

void TestMainWindow::versionNumberRule_data()
{
    QTest::addColumn<QString>("fileVersion");
    QTest::addColumn<QString>("caption");

    QTest::newRow("2.2.0.0") << "2.2.0.0" << "Tesvane2.2";
    QTest::newRow("3.0.0.0") << "3.0.0.0" << "Tesvane3";
    QTest::newRow("2.10.0.0 counts as 2.1") << "2.10.0.0" << "Tesvane2.1";
    QTest::newRow("1.9") << "1.9" << "Tesvane1.9";
    QTest::newRow("no version") << "" << "Tesvane0";
    QTest::newRow("not a number") << "a.b.0.0" << "Tesvane0";
}

void TestMainWindow::versionNumberRule()
{
    QFETCH(QString, fileVersion);
    QFETCH(QString, caption);
    QCOMPARE("Tesvane" + update::versionNumberText(update::programVersionNumber(fileVersion)), caption);
}

void TestMainWindow::storedSumsShowWhole_data()
{
    QTest::addColumn<QVariant>("volume");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("volumeText");
    QTest::addColumn<QString>("valueText");

    QTest::newRow("cents and four decimals") << QVariant(452.8752) << QVariant(475398.27)
                                             << "452.8752" << "475398.27";
    QTest::newRow("below one") << QVariant(0.7066) << QVariant(0.5) << "0.7066" << "0.5";
    QTest::newRow("whole") << QVariant(12) << QVariant(0) << "12" << "0";
    QTest::newRow("large") << QVariant(123456.7891) << QVariant(98765432109.87)
                           << "123456.7891" << "98765432109.87";
    QTest::newRow("empty") << QVariant() << QVariant() << "" << "";
}

void TestMainWindow::storedSumsShowWhole()
{
    QFETCH(QVariant, volume);
    QFETCH(QVariant, value);
    QFETCH(QString, volumeText);
    QFETCH(QString, valueText);
    QVERIFY(m_db->exec("INSERT INTO [码单表] ([订单类型], [检尺码单号], [材积], [价值]) VALUES ('原木订单', 'YM1', ?, ?)",
                       {volume, value}));
    app::TForm1 window(m_db->db());
    window.FormCreate();
    const auto *model = window.listModel();
    auto shown = [&](const char *column) {
        const QModelIndex cell = model->index(0, model->record().indexOf(column));
        // What the grid paints: its delegate's text for the cell.
        const auto *delegate = qobject_cast<QStyledItemDelegate *>(window.dbg1->itemDelegate());
        return delegate ? delegate->displayText(cell.data(), QLocale()) : QStringLiteral("?");
    };
    QCOMPARE(shown("材积"), volumeText);
    QCOMPARE(shown("价值"), valueText);
}

void TestMainWindow::regainedFocusTellsOnceThatTheFileWent()
{
    app::TForm1 window(m_db->db());
    window.FormCreate();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget other;
    auto switchAwayAndBack = [&] {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    };
    switchAwayAndBack();
    QVERIFY(m_messages->messages().isEmpty());

    QVERIFY(m_db->replaceFile());
    switchAwayAndBack();
    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->messages().first().kind, ui::MessageKind::Warning);
    QVERIFY2(m_messages->lastText().contains(QStringLiteral("删除或替换")),
             qPrintable(m_messages->lastText()));
    switchAwayAndBack();
    QCOMPARE(m_messages->messages().size(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
