// The window 材积对照 through the real main window and order editor: opened
// from the main list's popup and from the editor's review mode, the
// hand-worked figures in its tables, a scale ticked, a contract price
// converted, and the sheet exported and previewed.
#include "AppWindowFixture.h"
#include "CompareFixture.h"
#include "PdfReader.h"
#include "app/OrderListModel.h"
#include "compare/StoredComparison.h"
#include "compare/window/ScaleCompareWindow.h"
#include "data/Names.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSettings>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace tesvane;
using compare::ScaleCompareWindow;
using test::ModalScript;

namespace {

// The window's cells by the command-line name of their column: the lines
// grid has length, diameter, pieces (and the supplier's sizes) first, then a
// grid column per compared column; the totals grid a row per compared column.
QMap<QString, QStringList> lineColumns(const ScaleCompareWindow *window)
{
    QMap<QString, QStringList> cells;
    const QAbstractItemModel *grid = window->grdLines->model();
    const auto &columns = window->comparison().columns;
    for (int i = 0; i < columns.size(); ++i) {
        for (int row = 0; row < grid->rowCount(); ++row)
            cells[columns.at(i).name]
                << grid->index(row, window->firstComparedColumn() + i).data().toString();
    }
    return cells;
}

QMap<QString, QString> totalRows(const ScaleCompareWindow *window)
{
    QMap<QString, QString> rows;
    const QStringList texts = test::modelRows(window->grdTotals->model());
    const auto &columns = window->comparison().columns;
    for (int i = 0; i < columns.size() && i < texts.size(); ++i)
        rows[columns.at(i).name] = texts.at(i);
    return rows;
}

} // namespace

class CompareWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mainListOpensTheComparison();
    void reviewedLogOrderOpensTheComparison();
    void sawnOrdersAreNotCompared();
    void choicesAreKeptBetweenRuns();

private:
    void selectOrder(const QString &number);
    test::AppWindowFixture f;
};

void CompareWindowTest::init()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    const QString error = test::fillCompareFixture(f.db().db());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(f.makeWindows());
}

void CompareWindowTest::cleanup()
{
    f.close();
}

void CompareWindowTest::selectOrder(const QString &number)
{
    app::OrderListModel *list = f.main()->listModel();
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->record(row).value(data::names::orderNumber).toString() == number) {
            f.main()->dbg1->setCurrentIndex(list->index(row, 1));
            return;
        }
    }
    QFAIL(qPrintable(number + " is not in the main list"));
}

void CompareWindowTest::mainListOpensTheComparison()
{
    // New items at the end of the list's popup; the others stay as they were.
    QStringList items;
    for (QAction *action : f.main()->pm1->actions())
        items << action->text();
    QCOMPARE(items.mid(0, 5), QStringList({"删除", "新建原木订单", "新建锯材订单", "材积对照", "导入码单…"}));

    const QString savedPdf = f.db().folder() + QStringLiteral("/saved.pdf");
    const QString previewPdf = f.db().folder() + QStringLiteral("/preview.pdf");
    test::SaveAnswers answers({savedPdf, previewPdf});

    ScaleCompareWindow *window = nullptr;
    QString title;
    QStringList ticked;
    QStringList sizes;
    QMap<QString, QStringList> lines;
    QMap<QString, QString> totals;
    QString refusedTip;
    QStringList doyle;
    QString doyleTotals;
    QString notes;
    QString gbPrice;
    bool previewShown = false;
    ModalScript script({
        [&](QWidget *modal) {
            window = qobject_cast<ScaleCompareWindow *>(modal);
            if (!window)
                return false;
            title = window->windowTitle();
            for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
                if (box->isChecked())
                    ticked << box->objectName();
            }
            for (const QString &row : test::modelRows(window->grdLines->model()))
                sizes << row.section(QLatin1Char('|'), 0, 2);
            lines = lineColumns(window);
            totals = totalRows(window);
            for (int i = 0; i < window->comparison().columns.size(); ++i) {
                if (window->comparison().columns.at(i).name == QLatin1String("gost"))
                    refusedTip = window->grdLines->model()
                                     ->index(3, window->firstComparedColumn() + i)
                                     .data(Qt::ToolTipRole)
                                     .toString();
            }

            window->scaleBox(QStringLiteral("doyle"))->setChecked(true);
            doyle = lineColumns(window).value(QStringLiteral("doyle"));
            doyleTotals = totalRows(window).value(QStringLiteral("doyle"));
            notes = window->lblNotes->text();
            window->cmbPriceScale->setCurrentIndex(window->cmbPriceScale->findData("jas"));
            window->edtPrice->setText(QStringLiteral("100"));
            gbPrice = window->lblGbPrice->text();

            window->btnPdf->click();
            QTimer::singleShot(0, window, [window] { window->btnPreview->click(); });
            return true;
        },
        [&](QWidget *modal) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(modal);
            if (!preview)
                return false;
            previewShown = true;
            preview->findChild<QAction *>(QStringLiteral("exportPdf"))->trigger();
            preview->reject();
            return true;
        },
        [&](QWidget *modal) {
            if (modal != window)
                return false;
            window->btnClose->click();
            return true;
        },
    });
    selectOrder(test::compareOrder);
    QTimer::singleShot(0, f.main(), [this] { f.main()->pmnCompare->trigger(); });
    QTRY_VERIFY2(script.finished(), qPrintable(script.failure()));

    QCOMPARE(title, QStringLiteral("材积对照"));
    ticked.sort();
    QCOMPARE(ticked, QStringList({"chk_brereton", "chk_gost", "chk_jas"}));
    QCOMPARE(sizes, QStringList({"4|20|3", "6|30|2", "4|14|4", "11.8|16|1"}));
    QCOMPARE(lines.value("gb"), QStringList({"0.4524", "1.0700", "0.3004", "0.2876"}));
    QCOMPARE(lines.value("jas"), QStringList({"0.480", "1.154", "0.312", "0.449"}));
    QCOMPARE(lines.value("gost"), QStringList({"0.441", "1.04", "0.292", "—"}));
    QCOMPARE(lines.value("brereton"), QStringList({"0.378", "0.848", "0.248", "0.237"}));
    QVERIFY(!refusedTip.isEmpty());
    // name | unit | total | lines left out | GB of the same logs | ratio | gain
    QCOMPARE(totals.value("gb"), QStringLiteral("国标材积|m³|2.1104|0|2.1104|1.0000|"));
    QVERIFY2(totals.value("jas").endsWith(QStringLiteral("|m³|2.395|0|2.1104|0.8812|-11.88%")),
             qPrintable(totals.value("jas")));
    QVERIFY2(totals.value("gost").endsWith(QStringLiteral("|m³|1.773|1|1.8228|1.0281|+2.81%")),
             qPrintable(totals.value("gost")));
    QCOMPARE(doyle, QStringList({"39", "152", "12", "10"}));
    // Every ticked scale has its totals row; GB m³ over board feet is no ratio.
    QVERIFY2(doyleTotals.endsWith(QStringLiteral("|板英尺|213|0|2.1104|—|9.908 m³/千板英尺")),
             qPrintable(doyleTotals));
    QVERIFY2(notes.contains(QStringLiteral("长度按整英尺向下取整")), qPrintable(notes));
    QVERIFY2(notes.contains(QStringLiteral("1 行的尺寸不在该尺规范围内")), qPrintable(notes));
    QCOMPARE(gbPrice, QStringLiteral("折合国标单价：113.49 每 m³"));

    QVERIFY(previewShown);
    QCOMPARE(f.messages().texts(), QStringList({"导出成功!"}));
    for (const QString &pdf : {savedPdf, previewPdf}) {
        const QString text = test::squeezed(test::pdfText(pdf));
        QVERIFY2(text.contains(QStringLiteral("材积对照表")), qPrintable(pdf));
        QVERIFY2(text.contains(QStringLiteral("订单编号：YM-C1")), qPrintable(text));
    }
    // The file saved from the window shows the ticked Doyle column too.
    const QString saved = test::squeezed(test::pdfText(savedPdf));
    QVERIFY2(saved.contains(QStringLiteral("9.908m³/千板英尺")), qPrintable(saved));
    // The contract price and its conversion are printed, not only shown.
    QVERIFY2(saved.contains(QStringLiteral("合同单价100.00每m³（日本JAS），折合国标单价113.49每m³")),
             qPrintable(saved));
}

void CompareWindowTest::reviewedLogOrderOpensTheComparison()
{
    editor::TForm3 *editorWindow = nullptr;
    bool itemShown = false;
    QString comparedNumber;
    QString jasTotal;
    ModalScript script({
        [&](QWidget *modal) {
            editorWindow = qobject_cast<editor::TForm3 *>(modal);
            if (!editorWindow)
                return false;
            itemShown = editorWindow->N5->isVisible();
            QTimer::singleShot(0, editorWindow, [editorWindow] { editorWindow->N5->trigger(); });
            return true;
        },
        [&](QWidget *modal) {
            auto *window = qobject_cast<ScaleCompareWindow *>(modal);
            if (!window)
                return false;
            comparedNumber = window->comparison().orderNumber;
            jasTotal = totalRows(window).value(QStringLiteral("jas")).section(QLatin1Char('|'), 2, 2);
            window->close();
            return true;
        },
        [&](QWidget *modal) {
            if (modal != editorWindow)
                return false;
            editorWindow->close();
            return true;
        },
    });
    f.commands()->openOrder(test::compareOrder);
    QTRY_VERIFY2(script.finished(), qPrintable(script.failure()));
    QVERIFY(itemShown);
    QCOMPARE(comparedNumber, test::compareOrder);
    QCOMPARE(jasTotal, QStringLiteral("2.395"));
}

void CompareWindowTest::sawnOrdersAreNotCompared()
{
    // Not offered in the editor's review of a sawn order...
    bool itemShown = true;
    ModalScript script({
        [&](QWidget *modal) {
            auto *editorWindow = qobject_cast<editor::TForm3 *>(modal);
            if (!editorWindow)
                return false;
            itemShown = editorWindow->N5->isVisible();
            editorWindow->close();
            return true;
        },
    });
    f.commands()->openOrder(test::sawnCompareOrder);
    QTRY_VERIFY2(script.finished(), qPrintable(script.failure()));
    QVERIFY(!itemShown);

    // ...and told, not shown, from the main list.
    f.messages().clear();
    selectOrder(test::sawnCompareOrder);
    f.main()->pmnCompare->trigger();
    QCOMPARE(f.messages().texts(),
             QStringList({"订单“JC-C2”是锯材订单，材积对照只用于原木订单"}));
}

void CompareWindowTest::choicesAreKeptBetweenRuns()
{
    ModalScript script({
        test::closeAfter<ScaleCompareWindow>([](ScaleCompareWindow *window) {
            window->scaleBox(QStringLiteral("doyle"))->setChecked(true);
            window->scaleBox(QStringLiteral("gost"))->setChecked(false);
            window->cmbPriceScale->setCurrentIndex(window->cmbPriceScale->findData("doyle"));
        }),
    });
    selectOrder(test::compareOrder);
    QTimer::singleShot(0, f.main(), [this] { f.main()->pmnCompare->trigger(); });
    QTRY_VERIFY2(script.finished(), qPrintable(script.failure()));
    f.settings()->sync();

    // The next run reads the same file through its own settings object.
    QSettings nextRun(f.settings()->fileName(), QSettings::IniFormat);
    compare::LoadFailure failure = compare::LoadFailure::None;
    QString error;
    auto comparison = compare::loadComparison(f.db().db(), test::compareOrder, {}, &failure, &error);
    QVERIFY2(comparison, qPrintable(error));
    const auto tickedIn = [](const ScaleCompareWindow &window) {
        QStringList ticked;
        for (QCheckBox *box : window.findChildren<QCheckBox *>()) {
            if (box->isChecked())
                ticked << box->property("scale").toString();
        }
        ticked.sort();
        return ticked;
    };
    ScaleCompareWindow window(*comparison, &nextRun);
    QCOMPARE(tickedIn(window), QStringList({"brereton", "doyle", "jas"}));
    QCOMPARE(window.cmbPriceScale->currentData().toString(), QStringLiteral("doyle"));

    // Kept in that file, not in the program: another file starts afresh.
    QSettings otherUser(f.db().folder() + QStringLiteral("/other.ini"), QSettings::IniFormat);
    ScaleCompareWindow fresh(*comparison, &otherUser);
    QCOMPARE(tickedIn(fresh), QStringList({"brereton", "gost", "jas"}));
    QCOMPARE(fresh.cmbPriceScale->currentData().toString(), QStringLiteral("jas"));
}

QTEST_MAIN(CompareWindowTest)
#include "test_compare_window.moc"
