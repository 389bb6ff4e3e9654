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
#include "editor/TForm3.h"
#include "stats/window/OrderListDialog.h"
#include "stats/window/StatsTableModel.h"
#include "stats/window/StatsWindow.h"

#include <QAction>
#include <QBarSeries>
#include <QChart>
#include <QBarSet>
#include <QComboBox>
#include <QDateEdit>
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

QStringList tableRows(const QAbstractItemModel *model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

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
    void connectionThatCannotOpenShowsTheErrorBox();

private:
    test::AppWindowFixture f;
};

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
            figures = tableRows(window->model());
            if (auto *series = qobject_cast<QBarSeries *>(window->chart()->series().value(0))) {
                for (int i = 0; i < series->barSets().first()->count(); ++i)
                    bars << series->barSets().first()->at(i);
            }
            // 王老板 / 落叶松: its orders; opening one runs a nested window.
            QTimer::singleShot(0, window, [window] {
                emit window->dbg1->doubleClicked(window->model()->index(2, 0));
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
            window->dbg1->setCurrentIndex(window->model()->index(1, 0));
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
    QCOMPARE(figures, QStringList({
        "张老板|樟子松|1|5|0.4001|480.56|15.2",
        "王老板|樟子松|1|3|0.4806|576.72|18.2",
        "王老板|落叶松|1|2|0.2260|203.40|8.6",
        "老李\"木业'|红松|1|15|1.5333|1800.00|58.1",
        "合计||3|25|2.6400|3060.68|100.0",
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
    QVERIFY(table.contains(QStringLiteral("合计3252.64003060.68100.0")));

    const auto cells = test::worksheetCells(tableXlsx);
    QCOMPARE(cells.value("A1").value, QStringLiteral("客户名称"));
    QCOMPARE(cells.value("A5").value, QStringLiteral("老李\"木业'"));
    QVERIFY(cells.value("E5").number);
    QCOMPARE(cells.value("E5").value.toDouble(), 1.5333);
    QCOMPARE(cells.value("A6").value, QStringLiteral("合计"));
    QCOMPARE(cells.value("F6").value.toDouble(), 3060.68);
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
            byVolume = tableRows(window->model());
            window->reject();
            return true;
        },
    });
    f.main()->btn_tj->click();
    QTRY_VERIFY2(script.finished(), qPrintable(script.failure()));
    QCOMPARE(points, 3);
    QCOMPARE(byVolume, QStringList({
        "2026-11|2|10|1.1067|1260.68|58.0",
        "2026-10|1|7|0.7000|700.00|36.7",
        "2026-12|1|1|0.1000|100.00|5.2",
        "合计|4|18|1.9067|2060.68|100.0",
    }));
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
