// The window 统计 opened from the real main window by its button: the
// figures of the hand-worked fixture in the table and the chart, a group's
// orders and one of them opened in the editor, the statement previewed and
// exported, and the table's exports read back.
#include "AppWindowFixture.h"
#include "PdfReader.h"
#include "StatsFixture.h"
#include "XlsxReader.h"
#include "TestSupport.h"
#include "app/OrderCommands.h"
#include "data/Connection.h"
#include "app/TForm1.h"
#include "editor/window/TForm3.h"
#include "stats/window/OrderListDialog.h"
#include "stats/window/StatsTableModel.h"
#include "stats/window/StatsWindow.h"

#include <QAction>
#include <QBarSeries>
#include <QChart>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QValueAxis>
#include <cmath>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPrintPreviewDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace tesvane;
using test::ModalScript;
using test::pdfText;
using test::squeezed;

namespace {

void selectGroup(QComboBox *combo, const QString &title)
{
    combo->setCurrentIndex(combo->findText(title));
}

} // namespace

class StatsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buttonSitsRightOfSettings();
    void windowShowsFiguresOpensOrdersAndPrints();
    void monthsDrawALineAndSortingKeepsTheTotalLast();
    void monthLineHasEveryMonthWithReadableLabels_data();
    void monthLineHasEveryMonthWithReadableLabels();
    void valueAxisIsRoundAndBarLabelsShowWhenTheyFit();
    void reopeningShowsFiguresOfTheShownFilters();
    void connectionThatCannotOpenShowsTheErrorBox();

private:
    // Opens 统计 from the main window, lets set fill the filters, runs the
    // query and lets inspect look at the window with its figures; then
    // closes the window. False when the window did not go that way.
    bool queryInWindow(const std::function<void(stats::StatsWindow *)> &set,
                       const std::function<void(stats::StatsWindow *)> &inspect);

    test::AppWindowFixture f;
};

bool StatsWindowTest::queryInWindow(const std::function<void(stats::StatsWindow *)> &set,
                                    const std::function<void(stats::StatsWindow *)> &inspect)
{
    bool done = false;
    stats::StatsWindow *window = nullptr;
    ModalScript script({
        [&](QWidget *modal) {
            window = qobject_cast<stats::StatsWindow *>(modal);
            if (!window)
                return false;
            set(window);
            QObject::connect(window, &stats::StatsWindow::queryFinished, window, [&] { done = true; });
            window->btn_cx->click();
            return true;
        },
        [&](QWidget *modal) {
            if (modal != window || !done)
                return false;
            inspect(window);
            window->reject();
            return true;
        },
    });
    f.main()->btn_tj->click();
    if (!QTest::qWaitFor([&] { return script.finished(); })) {
        qWarning("%s", qPrintable(script.failure()));
        return false;
    }
    return true;
}

void StatsWindowTest::init()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    const QString error = test::fillStatsFixture(f.db().db());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(f.makeWindows());
}

void StatsWindowTest::cleanup()
{
    f.close();
}

void StatsWindowTest::buttonSitsRightOfSettings()
{
    QPushButton *button = f.main()->findChild<QPushButton *>(QStringLiteral("btn_tj"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("统计"));
    QCOMPARE(button->geometry(), QRect(849, 8, 60, 33));
    QCOMPARE(button->font(), f.main()->btn_dj->font());
    QCOMPARE(f.main()->btn_dj->geometry(), QRect(783, 8, 60, 33));
    QCOMPARE(f.main()->btn_dj->nextInFocusChain(), button);
}

void StatsWindowTest::windowShowsFiguresOpensOrdersAndPrints()
{
    const QString statementPdf = f.db().folder() + QStringLiteral("/statement.pdf");
    const QString tablePdf = f.db().folder() + QStringLiteral("/table.pdf");
    const QString tableXlsx = f.db().folder() + QStringLiteral("/table.xlsx");
    test::SaveAnswers answers({statementPdf, tableXlsx, tablePdf});

    QString title;
    QStringList customers;
    QStringList figures;
    QList<double> bars;
    QStringList orderNumbers;
    QString editorCaption;
    QString editorNumber;
    int queries = 0;
    bool busyAfterClick = false;
    bool idleAfterQuery = false;
    stats::StatsWindow *window = nullptr;
    ModalScript script({
        [&](QWidget *modal) {
            window = qobject_cast<stats::StatsWindow *>(modal);
            if (!window)
                return false;
            title = window->windowTitle();
            for (int i = 0; i < window->cbb_kh->count(); ++i)
                customers << window->cbb_kh->itemText(i);
            connect(window, &stats::StatsWindow::queryFinished, [&] { ++queries; });
            window->dtp_ks->setDate(QDate(2026, 11, 1));
            window->dtp_js->setDate(QDate(2026, 11, 30));
            selectGroup(window->cbb_fz1, QStringLiteral("客户名称"));
            selectGroup(window->cbb_fz2, QStringLiteral("材种"));
            window->btn_cx->click();
            // The query runs on a worker: the window is back at once.
            busyAfterClick = !window->btn_cx->isEnabled() && window->pgb1->isVisible();
            return true;
        },
        [&](QWidget *modal) {
            if (modal != window || queries < 1)
                return false;
            idleAfterQuery = window->btn_cx->isEnabled() && !window->pgb1->isVisible();
            figures = test::modelRows(window->model());
            if (auto *series = qobject_cast<QBarSeries *>(window->chart()->series().value(0))) {
                for (int i = 0; i < series->barSets().first()->count(); ++i)
                    bars << series->barSets().first()->at(i);
            }
            // 王老板 / 落叶松: its orders; opening one runs a nested window.
            QTimer::singleShot(0, window, [window] {
                emit window->dbg1->doubleClicked(window->model()->index(3, 0));
            });
            return true;
        },
        [&](QWidget *modal) {
            auto *orders = qobject_cast<stats::OrderListDialog *>(modal);
            if (!orders)
                return false;
            for (const auto &order : orders->orders())
                orderNumbers << order.number;
            QTimer::singleShot(0, orders, [orders] { emit orders->dbg1->cellDoubleClicked(0, 0); });
            return true;
        },
        [&](QWidget *modal) {
            auto *editorWindow = qobject_cast<editor::TForm3 *>(modal);
            if (!editorWindow)
                return false;
            editorCaption = editorWindow->windowTitle();
            editorNumber = editorWindow->edt_jcdd->text();
            editorWindow->close();
            return true;
        },
        [&](QWidget *modal) {
            auto *orders = qobject_cast<stats::OrderListDialog *>(modal);
            if (!orders)
                return false;
            orders->reject();
            return true;
        },
        [&](QWidget *modal) {
            // The figures are read again after the order list; then the
            // statement of the customer of the current row.
            if (modal != window || queries < 2)
                return false;
            window->dbg1->setCurrentIndex(window->model()->index(2, 0));
            QTimer::singleShot(0, window, [window] { window->btn_dzd->click(); });
            return true;
        },
        [&](QWidget *modal) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(modal);
            if (!preview)
                return false;
            preview->findChild<QAction *>(QStringLiteral("exportPdf"))->trigger();
            preview->reject();
            return true;
        },
        [&](QWidget *modal) {
            if (modal != window)
                return false;
            window->btn_xlsx->click();
            window->btn_pdf->click();
            window->reject();
            return true;
        },
    });
    f.main()->btn_tj->click();
    QTRY_VERIFY2(script.finished(), qPrintable(script.failure()));

    QCOMPARE(title, QStringLiteral("统计"));
    QVERIFY(busyAfterClick);
    QVERIFY(idleAfterQuery);
    QCOMPARE(customers, QStringList({"", "张老板", "王老板", test::quotedCustomer}));
    // A subtotal after each customer; YM1 counts once in 王老板's.
    QCOMPARE(figures, QStringList({
        "张老板|樟子松|1|5|0.4001|480.56|15.2",
        "张老板|小计|1|5|0.4001|480.56|15.2",
        "王老板|樟子松|1|3|0.4806|576.72|18.2",
        "王老板|落叶松|1|2|0.2260|203.40|8.6",
        "王老板|小计|1|5|0.7066|780.12|26.8",
        "老李\"木业'|红松|1|15|1.5333|1,800.00|58.1",
        "老李\"木业'|小计|1|15|1.5333|1,800.00|58.1",
        "合计||3|25|2.6400|3,060.68|100.0",
    }));
    QCOMPARE(bars, QList<double>({0.4001, 0.4806, 0.226, 1.5333}));
    QCOMPARE(orderNumbers, QStringList{"YM1"});
    QCOMPARE(editorCaption, QStringLiteral("查阅修改原木订单"));
    QCOMPARE(editorNumber, QStringLiteral("YM1"));
    QVERIFY2(f.messages().messages().isEmpty(), qPrintable(f.messages().texts().join('\n')));

    const QString statement = squeezed(pdfText(statementPdf));
    QVERIFY2(statement.contains(QStringLiteral("客户：王老板期间：2026-11-01至2026-11-30")), qPrintable(statement));
    QVERIFY2(statement.contains(QStringLiteral("2026-11-01YM1原木订单50.7066780.12合计（1单）50.7066780.12")),
             qPrintable(statement));
    QVERIFY(statement.contains(QStringLiteral("第1页共1页")));

    const QString table = squeezed(pdfText(tablePdf));
    QVERIFY2(table.contains(QStringLiteral("统计表检尺日期：2026-11-01至2026-11-30")), qPrintable(table));
    QVERIFY2(table.contains(QStringLiteral("客户名称材种订单数根数材积价值占比(%)")), qPrintable(table));
    QVERIFY(table.contains(QStringLiteral("王老板落叶松120.2260203.408.6")));
    QVERIFY(table.contains(QStringLiteral("王老板小计150.7066780.1226.8")));
    QVERIFY2(table.contains(QStringLiteral("合计3252.64003,060.68100.0")), qPrintable(table));

    // The heading, then the table from its fourth row.
    const auto cells = test::worksheetCells(tableXlsx);
    QCOMPARE(cells.value("A1").value, QStringLiteral("统计表"));
    QCOMPARE(squeezed(cells.value("A2").value), QStringLiteral("检尺日期：2026-11-01至2026-11-30"));
    QCOMPARE(cells.value("A4").value, QStringLiteral("客户名称"));
    QCOMPARE(cells.value("A10").value, QStringLiteral("老李\"木业'"));
    QVERIFY(cells.value("E10").number);
    QCOMPARE(cells.value("E10").value.toDouble(), 1.5333);
    QCOMPARE(cells.value("B11").value, QStringLiteral("小计"));
    QCOMPARE(cells.value("A12").value, QStringLiteral("合计"));
    QCOMPARE(cells.value("F12").value.toDouble(), 3060.68);
}

void StatsWindowTest::monthsDrawALineAndSortingKeepsTheTotalLast()
{
    QStringList byVolume;
    int points = -1;
    bool done = false;
    stats::StatsWindow *window = nullptr;
    ModalScript script({
        [&](QWidget *modal) {
            window = qobject_cast<stats::StatsWindow *>(modal);
            if (!window)
                return false;
            // All three months, log orders only.
            window->dtp_ks->setDate(QDate(2026, 10, 1));
            window->dtp_js->setDate(QDate(2026, 12, 31));
            window->cbb_lx->setCurrentIndex(window->cbb_lx->findText(QStringLiteral("原木订单")));
            selectGroup(window->cbb_fz1, QStringLiteral("月份"));
            selectGroup(window->cbb_fz2, QStringLiteral("（无）"));
            connect(window, &stats::StatsWindow::queryFinished, [&] { done = true; });
            window->btn_cx->click();
            return true;
        },
        [&](QWidget *modal) {
            if (modal != window || !done)
                return false;
            if (auto *line = qobject_cast<QLineSeries *>(window->chart()->series().value(0)))
                points = int(line->count());
            window->model()->sort(3, Qt::DescendingOrder); // 材积
            byVolume = test::modelRows(window->model());
            window->reject();
            return true;
        },
    });
    f.main()->btn_tj->click();
    QTRY_VERIFY2(script.finished(), qPrintable(script.failure()));
    QCOMPARE(points, 3);
    QCOMPARE(byVolume, QStringList({
        "2026-11|2|10|1.1067|1,260.68|58.0",
        "2026-10|1|7|0.7000|700.00|36.7",
        "2026-12|1|1|0.1000|100.00|5.2",
        "合计|4|18|1.9067|2,060.68|100.0",
    }));
}

void StatsWindowTest::monthLineHasEveryMonthWithReadableLabels_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("points");
    // The month labels: every month of a year, every January of ten years.
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("one year") << QDate(2026, 1, 1) << QDate(2026, 12, 31) << 12
                              << QStringList{"2026-01", "2026-02", "2026-03", "2026-04",
                                             "2026-05", "2026-06", "2026-07", "2026-08",
                                             "2026-09", "2026-10", "2026-11", "2026-12"};
    QTest::newRow("ten years") << QDate(2017, 1, 1) << QDate(2026, 12, 31) << 120
                               << QStringList{"2017-01", "2018-01", "2019-01", "2020-01",
                                              "2021-01", "2022-01", "2023-01", "2024-01",
                                              "2025-01", "2026-01"};
}

void StatsWindowTest::monthLineHasEveryMonthWithReadableLabels()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, points);
    QFETCH(QStringList, labels);
    QList<QPointF> line;
    QStringList shownLabels;
    QVERIFY(queryInWindow(
        [&](stats::StatsWindow *window) {
            window->dtp_ks->setDate(from);
            window->dtp_js->setDate(to);
            selectGroup(window->cbb_fz1, QStringLiteral("月份"));
            selectGroup(window->cbb_fz2, QStringLiteral("（无）"));
        },
        [&](stats::StatsWindow *window) {
            if (auto *series = qobject_cast<QLineSeries *>(window->chart()->series().value(0)))
                line = series->points();
            for (QAbstractAxis *axis : window->chart()->axes(Qt::Horizontal)) {
                if (auto *months = qobject_cast<QCategoryAxis *>(axis))
                    shownLabels = months->categoriesLabels();
            }
        }));
    QCOMPARE(int(line.size()), points);
    QCOMPARE(shownLabels, labels);
    // Only October to December 2026 hold orders (0.7, 2.64 and 0.1 m³).
    QList<double> figures;
    for (const QPointF &point : line)
        figures << point.y();
    QList<double> expected(points, 0.0);
    expected[points - 3] = 0.7;
    expected[points - 2] = 2.64;
    expected[points - 1] = 0.1;
    QCOMPARE(figures, expected);
}

void StatsWindowTest::valueAxisIsRoundAndBarLabelsShowWhenTheyFit()
{
    QValueAxis *values = nullptr;
    double top = 0;
    double step = 0;
    bool labelsInWideChart = false;
    bool labelsInNarrowChart = true;
    QVERIFY(queryInWindow(
        [&](stats::StatsWindow *window) {
            window->dtp_ks->setDate(QDate(2026, 11, 1));
            window->dtp_js->setDate(QDate(2026, 11, 30));
            selectGroup(window->cbb_fz1, QStringLiteral("客户名称"));
            selectGroup(window->cbb_fz2, QStringLiteral("（无）"));
            window->cbb_tb->setCurrentIndex(window->cbb_tb->findText(QStringLiteral("图表：价值")));
        },
        [&](stats::StatsWindow *window) {
            const auto axes = window->chart()->axes(Qt::Vertical);
            values = qobject_cast<QValueAxis *>(axes.value(0));
            if (!values)
                return;
            top = values->max();
            step = (values->max() - values->min()) / (values->tickCount() - 1);
            QCOMPARE(values->min(), 0.0);
            auto *bars = qobject_cast<QBarSeries *>(window->chart()->series().value(0));
            QVERIFY(bars);
            // Three bars in the chart beside the table.
            QTRY_VERIFY(window->chart()->plotArea().width() > 300);
            labelsInWideChart = bars->isLabelsVisible();
            // "1,800.00" is wider than a bar of a chart 120 px wide.
            window->cht1->setFixedWidth(120);
            QTRY_VERIFY(window->chart()->plotArea().width() < 120);
            labelsInNarrowChart = bars->isLabelsVisible();
        }));
    QVERIFY(values);
    // The largest bar is 1800 (老李"木业'); ticks are 1, 2 or 5 times a
    // power of ten apart.
    QVERIFY(top >= 1800);
    const double scale = std::pow(10.0, std::floor(std::log10(step)));
    const double mantissa = step / scale;
    QVERIFY2(qFuzzyCompare(mantissa, 1.0) || qFuzzyCompare(mantissa, 2.0)
                 || qFuzzyCompare(mantissa, 2.5) || qFuzzyCompare(mantissa, 5.0),
             qPrintable(QString::number(step)));
    QCOMPARE(values->labelFormat(), QStringLiteral("%.0f"));
    QVERIFY(labelsInWideChart);
    QVERIFY(!labelsInNarrowChart);
}

void StatsWindowTest::reopeningShowsFiguresOfTheShownFilters()
{
    const auto november = [](stats::StatsWindow *window) {
        window->dtp_ks->setDate(QDate(2026, 11, 1));
        window->dtp_js->setDate(QDate(2026, 11, 30));
        selectGroup(window->cbb_fz1, QStringLiteral("订单类型"));
        selectGroup(window->cbb_fz2, QStringLiteral("（无）"));
    };
    QString firstTotal;
    QVERIFY(queryInWindow(november, [&](stats::StatsWindow *window) {
        firstTotal = test::modelRows(window->model()).last();
    }));
    QCOMPARE(firstTotal, QStringLiteral("合计|3|25|2.6400|3,060.68|100.0"));

    // An order of November stored meanwhile: the same filters run again.
    QVERIFY(f.db().addOrder(QStringLiteral("原木订单"), "YM9", QStringLiteral("王老板"),
                            QStringLiteral("2026-11-20")));
    QVERIFY(f.db().exec("INSERT INTO [详单表] ([材种], [订单编号], [长], [径], [根], [材积], [单价], "
                       "[价值]) VALUES ('樟子松', 'YM9', 4, 20, 2, 0.5, 1000, 500)"));
    QString reopenedTotal;
    QString changedPrompt;
    int changedRows = -1;
    stats::StatsWindow *window = f.main()->statsWindow();
    QVERIFY(window);
    QSignalSpy reran(window, &stats::StatsWindow::queryFinished);
    ModalScript script({
        [&](QWidget *modal) {
            if (modal != window || reran.isEmpty())
                return false;
            reopenedTotal = test::modelRows(window->model()).last();
            // A changed filter, closed without 查询.
            window->dtp_js->setDate(QDate(2026, 12, 31));
            window->reject();
            return true;
        },
    });
    f.main()->btn_tj->click();
    QTRY_VERIFY2(script.finished(), qPrintable(script.failure()));
    QCOMPARE(reopenedTotal, QStringLiteral("合计|4|27|3.1400|3,560.68|100.0"));

    ModalScript reopen({test::closeAfter<stats::StatsWindow>([&](stats::StatsWindow *shown) {
        changedRows = shown->model()->rowCount();
        changedPrompt = shown->lbl_zt->text();
        // Nothing to export: the user is told to run the query first.
        f.messages().clear();
        shown->btn_xlsx->click();
    })});
    f.main()->btn_tj->click();
    QTRY_VERIFY2(reopen.finished(), qPrintable(reopen.failure()));
    QCOMPARE(changedRows, 0);
    QCOMPARE(changedPrompt, stats::StatsWindow::queryPrompt);
    QCOMPARE(f.messages().texts(), QStringList{stats::StatsWindow::queryPrompt});
}

// The window's own connection fails to open (its database's folder has
// gone): the standard error box says so instead of a window of failures.
void StatsWindowTest::connectionThatCannotOpenShowsTheErrorBox()
{
    const QString name = QStringLiteral("gone");
    {
        QTemporaryDir folder;
        data::DatabaseOptions options;
        options.path = folder.filePath(QStringLiteral("db.sqlite"));
        QCOMPARE(data::openConnection(options, name), QString());
        QVERIFY(folder.remove());
        test::MessageRecorder &recorder = f.messages();
        recorder.clear();
        stats::StatsWindow window(QSqlDatabase::database(name));
        QCOMPARE(window.showModal(), int(QDialog::Rejected));
        QCOMPARE(recorder.messages().size(), 1);
        QVERIFY2(recorder.lastText().startsWith(QStringLiteral("无法打开数据库")),
                 qPrintable(recorder.lastText()));
    }
    data::closeConnection(name);
}

QTEST_MAIN(StatsWindowTest)
#include "test_stats_window.moc"
