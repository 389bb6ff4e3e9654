#include "AppWindowFixture.h"
#include "app/OrderCommands.h"
#include "app/OrderDeletion.h"
#include "app/OrderListModel.h"
#include "editor/OrderNumber.h"
#include "app/TForm1.h"
#include "data/Names.h"
#include "editor/window/TForm3.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>
#include <functional>

using namespace tesvane;

namespace {

QStringList listedNumbers(const app::OrderListModel *model)
{
    QStringList numbers;
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->record(row).value(data::names::orderNumber).toString();
    return numbers;
}

} // namespace

class TestOrderCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void orderNumberFormat();
    void ordersMadeAtOnceGetDifferentNumbers();
    void nextOrderNumber_data();
    void nextOrderNumber();
    void newOrderOpensTheEditor_data();
    void newOrderOpensTheEditor();
    void doubleClickOpensTheReviewMode_data();
    void doubleClickOpensTheReviewMode();
    void doubleClickOnAnEmptyList();
    void doubleClickRefusesAnUnknownKindOrDate_data();
    void doubleClickRefusesAnUnknownKindOrDate();
    void deleteRemovesLinesAndHeaderAndShowsAll();
    void deleteCancelledOrOnAnEmptyList();
    void deleteTakesOnlyTheCurrentRow();
    void failedDeleteKeepsTheWholeOrder();

private:
    void addLine(const QString &number, int pieces);
    int lineCount(const QString &number);
    int headerCount(const QString &number);
    void makeWindows();

    test::AppWindowFixture f;
};

void TestOrderCommands::init()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
}

void TestOrderCommands::cleanup()
{
    f.close();
}

void TestOrderCommands::makeWindows()
{
    QVERIFY(f.makeWindows());
}

void TestOrderCommands::addLine(const QString &number, int pieces)
{
    QVERIFY(f.db().exec("INSERT INTO [详单表] ([材种], [订单编号], [长], [径], [根], [材积], [单价], [价值]) "
                       "VALUES ('樟子松', ?, 6, 20, ?, 0.5, 1000, 500)",
                       {number, pieces}));
}

int TestOrderCommands::lineCount(const QString &number)
{
    return f.db().scalar("SELECT COUNT(*) FROM [详单表] WHERE [订单编号] = ?", {number}).toInt();
}

int TestOrderCommands::headerCount(const QString &number)
{
    return f.db().scalar("SELECT COUNT(*) FROM [码单表] WHERE [检尺码单号] = ?", {number}).toInt();
}

void TestOrderCommands::orderNumberFormat()
{
    const QDateTime at(QDate(2015, 12, 25), QTime(14, 30, 15, 123));
    QCOMPARE(editor::orderNumberAt("YM", at), QString("YM20151225143015123"));
    QCOMPARE(editor::orderNumberAt("JC", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6))),
             QString("JC20260102030405006"));

    const QDateTime before = QDateTime::currentDateTime();
    const QString number = editor::makeOrderNumber(editor::sawnOrderPrefix);
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(QRegularExpression("^JC\\d{17}$").match(number).hasMatch());
    const QDateTime stamped = QDateTime::fromString(number.mid(2), "yyyyMMddHHmmsszzz");
    QVERIFY(stamped >= before.addMSecs(-1) && stamped <= after);
}

void TestOrderCommands::ordersMadeAtOnceGetDifferentNumbers()
{
    QSet<QString> numbers;
    for (int i = 0; i < 200; ++i)
        numbers.insert(editor::makeOrderNumber(editor::logOrderPrefix));
    QCOMPARE(numbers.size(), 200);
}

void TestOrderCommands::nextOrderNumber_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("next");
    QTest::newRow("next millisecond") << "YM20151225143015123" << "YM20151225143015124";
    QTest::newRow("into the next second") << "JC20151225143015999" << "JC20151225143016000";
    QTest::newRow("into the next year") << "YM20151231235959999" << "YM20160101000000000";
    QTest::newRow("leap day") << "YM20240228235959999" << "YM20240229000000000";
    QTest::newRow("no time stamp") << "YM1" << "";
    QTest::newRow("not a date") << "YM20151345143015123" << "";
}

void TestOrderCommands::nextOrderNumber()
{
    QFETCH(QString, taken);
    QFETCH(QString, next);
    QCOMPARE(editor::nextOrderNumber(taken), next);
}

void TestOrderCommands::newOrderOpensTheEditor_data()
{
    QTest::addColumn<QString>("control"); // a button or a popup item of the main window
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("button new log") << "btn_xym" << "新建原木订单" << "YM";
    QTest::newRow("button new sawn") << "btn_xjc" << "新建锯材订单" << "JC";
    QTest::newRow("popup new log") << "pmnN1" << "新建原木订单" << "YM";
    QTest::newRow("popup new sawn") << "pmnN3" << "新建锯材订单" << "JC";
}

void TestOrderCommands::newOrderOpensTheEditor()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QString, prefix);
    makeWindows();
    QStringList numbers;
    QList<QDate> dates;
    const auto opened = [&](editor::TForm3 *shown) {
        QCOMPARE(shown, f.editorWindow());
        QCOMPARE(shown->windowTitle(), caption);
        numbers << shown->edt_jcdd->text();
        dates << shown->dtm1->date();
    };
    test::ModalScript script({test::closeAfter<editor::TForm3>(opened),
                              test::closeAfter<editor::TForm3>(opened)});
    auto run = [&] {
        if (auto *button = f.main()->findChild<QPushButton *>(control))
            button->click();
        else
            f.main()->findChild<QAction *>(control)->trigger();
    };
    // Opened, closed unsaved, opened again: a new number each time, and
    // nothing stored. The date is today's, whichever side of midnight.
    const QDate before = QDate::currentDate();
    run();
    run();
    const QDate after = QDate::currentDate();
    QVERIFY2(script.finished(), qPrintable(script.failure()));
    QCOMPARE(numbers.size(), 2);
    for (const QDate &date : std::as_const(dates))
        QVERIFY2(date == before || date == after, qPrintable(date.toString(Qt::ISODate)));
    QVERIFY(numbers[0].startsWith(prefix) && numbers[0].size() == 19);
    QVERIFY(numbers[0] != numbers[1]);
    QCOMPARE(f.db().scalar("SELECT COUNT(*) FROM [码单表]").toInt(), 0);
    QVERIFY(f.messages().messages().isEmpty());
}

void TestOrderCommands::doubleClickOpensTheReviewMode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("log order") << "原木订单" << "查阅修改原木订单";
    QTest::newRow("sawn order") << "锯材订单" << "查阅修改锯材订单";
}

void TestOrderCommands::doubleClickOpensTheReviewMode()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QVERIFY(f.db().addOrder(data::names::sawnOrder, "JC20261101080000001", "丙木业"));
    QVERIFY(f.db().addOrder(kind, "YM20261201080000002", "甲木业", "2026-12-01", "李四", "水曲柳"));
    makeWindows();
    test::ModalScript script({test::closeAfter<editor::TForm3>([&](editor::TForm3 *shown) {
        QCOMPARE(shown->windowTitle(), caption);
        QCOMPARE(shown->edt_jcdd->text(), QString("YM20261201080000002"));
        QCOMPARE(shown->dtm1->date(), QDate(2026, 12, 1));
        QCOMPARE(shown->edt_kh->text(), QString("甲木业"));
        QCOMPARE(shown->edt_jsr->text(), QString("李四"));
        QCOMPARE(shown->edt_cz->text(), QString("水曲柳"));
    })});
    // A real double click on the second row.
    QTableView *grid = f.main()->dbg1;
    const QModelIndex cell = f.main()->listModel()->index(1, f.main()->listModel()->record().indexOf("客户名称"));
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QVERIFY2(script.finished(), qPrintable(script.failure()));
    QVERIFY(f.messages().messages().isEmpty());
}

void TestOrderCommands::doubleClickOnAnEmptyList()
{
    makeWindows();
    test::ModalScript script({test::closeAfter<editor::TForm3>([](editor::TForm3 *) {})});
    // A double click into the empty list, as the user does it.
    QTest::mouseDClick(f.main()->dbg1->viewport(), Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(script.stepsDone(), 0);
    QCOMPARE(f.messages().texts(), QStringList({"数据库中无记录或表格未打开状态!"}));
    QCOMPARE(f.messages().messages().first().kind, ui::MessageKind::Information);
    QCOMPARE(f.messages().messages().first().caption, QString("提示"));

    // With rows, the empty area below them opens the current order.
    QVERIFY(f.db().addOrder(data::names::logOrder, "YM20261201080000001", "甲"));
    f.main()->btn_qb->click();
    f.messages().clear();
    QTest::mouseDClick(f.main()->dbg1->viewport(), Qt::LeftButton, {}, QPoint(200, 400));
    QVERIFY2(script.finished(), qPrintable(script.failure()));
    QVERIFY(f.messages().messages().isEmpty());
}

void TestOrderCommands::doubleClickRefusesAnUnknownKindOrDate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("mentioned");
    QTest::newRow("unknown kind") << "杂木订单" << "2026-12-01" << "杂木订单";
    QTest::newRow("empty kind") << "" << "2026-12-01" << "原木订单";
    QTest::newRow("date not yyyy-mm-dd") << "原木订单" << "2026/12/01" << "2026/12/01";
    QTest::newRow("no such day") << "锯材订单" << "2026-02-30" << "2026-02-30";
}

void TestOrderCommands::doubleClickRefusesAnUnknownKindOrDate()
{
    QFETCH(QString, kind);
    QFETCH(QString, date);
    QFETCH(QString, mentioned);
    QVERIFY(f.db().addOrder(kind, "YM20261201080000002", "甲木业", date));
    makeWindows();
    // The editor shows something else from an earlier use; it must not open.
    f.editorWindow()->setupNewLogOrder("YM20261212000000000", QDateTime::currentDateTime());
    test::ModalScript script({test::closeAfter<editor::TForm3>([](editor::TForm3 *) {})});
    f.commands()->dbg1DblClick();
    QCOMPARE(script.stepsDone(), 0);
    QCOMPARE(f.messages().messages().size(), 1);
    QVERIFY2(f.messages().lastText().contains(mentioned), qPrintable(f.messages().lastText()));
    QCOMPARE(f.editorWindow()->windowTitle(), QString("新建原木订单"));
    QCOMPARE(f.editorWindow()->edt_jcdd->text(), QString("YM20261212000000000"));
}

void TestOrderCommands::deleteRemovesLinesAndHeaderAndShowsAll()
{
    const QString gone = "YM20261201080000001";
    const QString kept = "JC20261201080000002";
    QVERIFY(f.db().addOrder(data::names::logOrder, gone, "甲木业"));
    QVERIFY(f.db().addOrder(data::names::sawnOrder, kept, "乙木业"));
    addLine(gone, 3);
    addLine(gone, 4);
    addLine(kept, 5);
    makeWindows();
    // The list shows a search result; the delete brings back all orders.
    f.main()->edit1->setText("甲木业");
    f.main()->btn_s->click();
    QCOMPARE(listedNumbers(f.main()->listModel()), QStringList({gone}));

    f.main()->btn_sc->click();

    QCOMPARE(f.messages().texts(),
             QStringList({"确定要删除单号为  [" + gone + "]  的所有记录吗?", "删除订单成功!"}));
    QCOMPARE(f.messages().messages().first().kind, ui::MessageKind::Question);
    QCOMPARE(f.messages().messages().first().caption, QString("提示"));
    QCOMPARE(lineCount(gone), 0);
    QCOMPARE(headerCount(gone), 0);
    QCOMPARE(lineCount(kept), 1);
    QCOMPARE(headerCount(kept), 1);
    QCOMPARE(listedNumbers(f.main()->listModel()), QStringList({kept}));

    // An order whose lines are already gone still goes, through the popup item.
    f.messages().clear();
    f.main()->findChild<QAction *>("pmnN2")->trigger();
    QCOMPARE(headerCount(kept), 0);
    QCOMPARE(lineCount(kept), 0);
    QCOMPARE(f.messages().lastText(), QString("删除订单成功!"));
    QCOMPARE(f.main()->listModel()->rowCount(), 0);
}

void TestOrderCommands::deleteCancelledOrOnAnEmptyList()
{
    makeWindows();
    f.main()->btn_sc->click();
    QVERIFY(f.messages().messages().isEmpty()); // nothing to ask about

    QVERIFY(f.db().addOrder(data::names::logOrder, "YM20261201080000001", "甲木业"));
    addLine("YM20261201080000001", 2);
    f.main()->btn_qbClick();
    f.messages().answerNext(false);
    f.main()->btn_sc->click();
    QCOMPARE(f.messages().messages().size(), 1);
    QCOMPARE(headerCount("YM20261201080000001"), 1);
    QCOMPARE(lineCount("YM20261201080000001"), 1);
}

void TestOrderCommands::deleteTakesOnlyTheCurrentRow()
{
    const QStringList numbers = {"YM20261201080000001", "YM20261201080000002", "JC20261201080000003"};
    for (const QString &number : numbers) {
        QVERIFY(f.db().addOrder(data::names::logOrder, number, "甲木业"));
        addLine(number, 1);
    }
    makeWindows();
    QTableView *grid = f.main()->dbg1;
    grid->selectionModel()->select(f.main()->listModel()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->selectionModel()->setCurrentIndex(f.main()->listModel()->index(1, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f.main()->btn_sc->click();
    QCOMPARE(headerCount(numbers[1]), 0);
    QCOMPARE(lineCount(numbers[1]), 0);
    QCOMPARE(headerCount(numbers[0]), 1);
    QCOMPARE(headerCount(numbers[2]), 1);
    QCOMPARE(lineCount(numbers[0]), 1);
}

void TestOrderCommands::failedDeleteKeepsTheWholeOrder()
{
    const QString number = "YM20261201080000001";
    QVERIFY(f.db().addOrder(data::names::logOrder, number, "甲木业"));
    addLine(number, 2);
    // The header delete, which runs second, is refused by the engine.
    QVERIFY(f.db().exec("CREATE TRIGGER keep_headers BEFORE DELETE ON [码单表] "
                       "BEGIN SELECT RAISE(ABORT, 'headers are locked'); END"));
    makeWindows();
    f.main()->btn_sc->click();
    QCOMPARE(f.messages().messages().size(), 2);
    QCOMPARE(f.messages().messages().last().kind, ui::MessageKind::Error);
    QVERIFY(f.messages().lastText().contains("headers are locked"));
    QCOMPARE(headerCount(number), 1);
    QCOMPARE(lineCount(number), 1); // the lines came back with the rollback

    QCOMPARE(app::deleteOrder(f.db().db(), number).contains("headers are locked"), true);
    QCOMPARE(lineCount(number), 1);
}

QTEST_MAIN(TestOrderCommands)
#include "tst_ordercommands.moc"
