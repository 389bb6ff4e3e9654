// The editor's tally-line work through its window: keyboard entry, the
// required-field order, the footer sums, saving, reviewing and closing.
#include "EditorFixture.h"
#include "data/Names.h"
#include "editor/LineColumns.h"
#include "editor/window/LineFooter.h"
#include "editor/LineSetModel.h"
#include "ui/BoxLook.h"
#include "ui/InfoPanel.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

using namespace tesvane;
using editor::EditorMode;
using editor::TForm3;

namespace {

const QString newLogNumber = QStringLiteral("YM20261212093000000");
const QString reviewNumber = QStringLiteral("JC20261201080000001");

void press(QWidget *widget, Qt::Key key = Qt::Key_Return)
{
    QTest::keyClick(widget, key);
}

QLineEdit *focusedBox()
{
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// Types into whatever box has the focus, as a trader at the keyboard does.
void typeIntoFocus(const QString &text)
{
    QLineEdit *box = focusedBox();
    QVERIFY(box);
    test::typeText(box, text);
}

QString headerColumn(test::TempDatabase &db, const QString &column, const QString &number)
{
    return db.scalar(QStringLiteral("SELECT [%1] FROM [码单表] WHERE [检尺码单号] = ?").arg(column),
                     {number})
        .toString();
}

int lineRows(test::TempDatabase &db, const QString &number)
{
    return db.scalar("SELECT count(*) FROM [详单表] WHERE [订单编号] = ?", {number}).toInt();
}

// Species, customer and handler: what a save requires of the header.
void fillHeader(TForm3 &w)
{
    w.edt_cz->setText(QStringLiteral("樟子松"));
    w.edt_kh->setText(QStringLiteral("李四"));
    w.edt_jsr->setText(QStringLiteral("王五"));
}

} // namespace

class TestEditorLines : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyboardOnlyLogTallyWithDiameterStep();
    void computeChecksRequiredBoxesInOrder_data();
    void computeChecksRequiredBoxesInOrder();
    void nonNumericStepKeepsTheLine();
    void saveWritesHeaderAndLinesOnce();
    void failedSaveKeepsLinesPendingForRetry();
    void saveAfterTheDatabaseFileWentKeepsTheLines_data();
    void saveAfterTheDatabaseFileWentKeepsTheLines();
    void reviewChangeAfterTheFileWasReplacedIsRefused();
    void saveTakesTheNextFreeNumber();
    void reviewChangeAndDeleteRewriteTheHeader();
    void reviewLogChangeThroughTheWindow();
    void reviewOrderWithoutLines();
    void closeDropsPendingLinesAndResets();
    void closeAnsweredNoKeepsTheLines();
    void smartPriceFollowsTheDiameterStep_data();
    void smartPriceFollowsTheDiameterStep();
    void changedLineKeepsItsOwnSpecies();

private:
    void computeLogLine(const QString &len, const QString &dia, const QString &count,
                        const QString &price);
    void storeReviewOrder();
    // Opens the stored review order in the editor, as the main list does.
    void showReviewOrder();

    test::EditorFixture f;
};

void TestEditorLines::init()
{
    QVERIFY(f.open());
}

void TestEditorLines::cleanup()
{
    f.close();
}

void TestEditorLines::computeLogLine(const QString &len, const QString &dia, const QString &count,
                                     const QString &price)
{
    f.form->edt_c->setText(len);
    f.form->edt_k->setText(dia);
    f.form->edt_gs->setText(count);
    f.form->edt_y->setText(price);
    f.form->btn_js->click();
}

void TestEditorLines::keyboardOnlyLogTallyWithDiameterStep()
{
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    TForm3 &w = *f.form;
    w.edt_cz->setFocus();
    typeIntoFocus(QStringLiteral("樟子松"));
    QTest::mouseClick(w.edt_c, Qt::LeftButton); // empties the prompt
    typeIntoFocus("4");
    press(focusedBox());
    QCOMPARE(focusedBox(), w.edt_k);
    typeIntoFocus("14"); // replaces the selected prompt
    press(focusedBox());
    QCOMPARE(focusedBox(), w.edt_gs);
    typeIntoFocus("2");
    press(focusedBox());
    QCOMPARE(focusedBox(), w.edt_y);
    typeIntoFocus("1200");
    press(focusedBox()); // computes 14
    QCOMPARE(focusedBox(), w.edt_y);
    QCOMPARE(w.edt_y->selectedText(), QStringLiteral("1200"));
    press(focusedBox()); // 16
    press(focusedBox()); // 18

    QVERIFY2(f.messages->messages().isEmpty(), qPrintable(f.messages->texts().join('|')));
    editor::LineSetModel &lines = *w.lineSet();
    QCOMPARE(lines.rowCount(), 3);
    // 4 m, 2 pieces: 2 × .0833, 2 × .1061 and 2 × .1318 m³ by the large-diameter formula.
    const double volumes[] = {0.1666, 0.2122, 0.2636};
    for (int row = 0; row < 3; ++row) {
        const QString diameter = QString::number(14 + 2 * row);
        QCOMPARE(lines.data(lines.index(row, editor::ColDiameter)).toString(), diameter);
        QCOMPARE(lines.data(lines.index(row, editor::ColLength)).toString(), QStringLiteral("4"));
        QCOMPARE(lines.data(lines.index(row, editor::ColSpecies)).toString(), QStringLiteral("樟子松"));
        QVERIFY(lines.data(lines.index(row, editor::ColHeight)).toString().isEmpty());
        QCOMPARE(lines.line(row).volume.toDouble(), volumes[row]);
    }
    QCOMPARE(w.edt_k->text(), QStringLiteral("20"));
    QCOMPARE(w.dbg1->currentIndex().row(), 2);
    QVERIFY(w.btn_bc->isEnabled());
    QVERIFY(w.pnl1->isVisible());
    QCOMPARE(w.pnl1->text(), QStringLiteral("计算成功!"));

    // The footer row shows the sums under 根, 材积 and 价值 only.
    editor::LineFooter &footer = *w.footer();
    QCOMPARE(footer.text(editor::ColPieces), QStringLiteral("6"));
    QCOMPARE(footer.text(editor::ColVolume), QStringLiteral("0.6424"));
    QCOMPARE(footer.text(editor::ColValue), QStringLiteral("770.88")); // 199.92 + 254.64 + 316.32
    QVERIFY(footer.text(editor::ColLength).isEmpty());
    QVERIFY(footer.isVisible());
    const QRect volumeCell = footer.cellRect(editor::ColVolume);
    const QRect gridCell = w.dbg1->visualRect(lines.index(0, editor::ColVolume));
    QCOMPARE(footer.mapTo(&w, volumeCell.topLeft()).x(),
             w.dbg1->viewport()->mapTo(&w, gridCell.topLeft()).x());
    QCOMPARE(volumeCell.width(), w.dbg1->columnWidth(editor::ColVolume));
    // Nothing is stored before a save.
    QCOMPARE(f.db->scalar("SELECT count(*) FROM [详单表]").toInt(), 0);

    // A click on a pending log line loads it; its empty 高 leaves the box empty.
    QTest::mouseClick(w.dbg1->viewport(), Qt::LeftButton, {},
                      w.dbg1->visualRect(lines.index(0, editor::ColValue)).center());
    QCOMPARE(w.edt_c->text(), QStringLiteral("4"));
    QCOMPARE(w.edt_k->text(), QStringLiteral("14"));
    QCOMPARE(w.edt_g->text(), QString());
    QCOMPARE(w.edt_gs->text(), QStringLiteral("2"));
    QCOMPARE(w.edt_y->text(), QStringLiteral("1200"));
}

void TestEditorLines::computeChecksRequiredBoxesInOrder_data()
{
    QTest::addColumn<EditorMode>("mode");
    QTest::addColumn<QStringList>("order"); // object names, in checking order
    QTest::newRow("log") << EditorMode::NewLog
                         << QStringList{"edt_c", "edt_k", "edt_gs", "edt_y", "edt_cz"};
    QTest::newRow("sawn") << EditorMode::NewSawn
                          << QStringList{"edt_c", "edt_k", "edt_gs", "edt_g", "edt_y", "edt_cz"};
}

void TestEditorLines::computeChecksRequiredBoxesInOrder()
{
    QFETCH(EditorMode, mode);
    QFETCH(QStringList, order);
    f.setupMode(mode);
    QVERIFY(f.showForm());
    TForm3 &w = *f.form;
    const QHash<QString, QString> values{{"edt_c", "4"},   {"edt_k", "20"}, {"edt_gs", "3"},
                                         {"edt_g", "5"},   {"edt_y", "1000"},
                                         {"edt_cz", "松"}};
    for (const QString &name : order) {
        f.messages->clear();
        w.btn_js->click();
        QCOMPARE(f.messages->texts(), QStringList{TForm3::requiredText});
        QCOMPARE(f.messages->messages().first().kind, ui::MessageKind::Information);
        auto *box = w.findChild<QLineEdit *>(name);
        QCOMPARE(ui::background(box), ui::requiredMark);
        QCOMPARE(focusedBox(), box);
        QCOMPARE(box->selectedText(), box->text());
        QCOMPARE(w.lineSet()->rowCount(), 0);
        box->setText(values.value(name));
        QCOMPARE(ui::background(box), ui::plainBackground);
    }
    f.messages->clear();
    w.btn_js->click();
    QCOMPARE(f.messages->texts(), QStringList());
    QCOMPARE(w.lineSet()->rowCount(), 1);
    // Sawn timber starts the next line at the length; logs go on at the
    // price with the next diameter.
    QLineEdit *next = mode == EditorMode::NewSawn ? w.edt_c : w.edt_y;
    QCOMPARE(focusedBox(), next);
    QCOMPARE(next->selectedText(), next->text());
    QCOMPARE(w.edt_k->text(), QString(mode == EditorMode::NewSawn ? "20" : "22"));

    // Saving checks species, customer and handler, in that order.
    w.edt_cz->clear();
    for (QLineEdit *box : {w.edt_cz, w.edt_kh, w.edt_jsr}) {
        f.messages->clear();
        w.btn_bc->click();
        QCOMPARE(f.messages->texts(), QStringList{TForm3::requiredText});
        QCOMPARE(ui::background(box), ui::requiredMark);
        QCOMPARE(focusedBox(), box);
        QCOMPARE(f.db->scalar("SELECT count(*) FROM [码单表]").toInt(), 0);
        test::typeText(box, QStringLiteral("甲"));
    }
    f.messages->clear();
    w.btn_bc->click();
    QCOMPARE(f.messages->texts(), QStringList{TForm3::addedText});
}

void TestEditorLines::nonNumericStepKeepsTheLine()
{
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    TForm3 &w = *f.form;
    w.edt_cz->setText(QStringLiteral("松"));
    w.edt_tj->setText(QStringLiteral("二"));
    w.edt_c->setFocus();
    computeLogLine("4", "14", "2", "1200");
    QCOMPARE(w.lineSet()->rowCount(), 1);
    QCOMPARE(f.messages->messages().size(), 1);
    QCOMPARE(f.messages->messages().first().kind, ui::MessageKind::Error);
    QCOMPARE(w.edt_k->text(), QStringLiteral("14"));
    QCOMPARE(w.pnl1->text(), QStringLiteral("计算成功!"));
    QVERIFY(!w.btn_bc->isEnabled());

    // A step with a fraction gives a general text.
    w.edt_tj->setText(QStringLiteral("2.5"));
    f.messages->clear();
    w.btn_js->click();
    QCOMPARE(f.messages->texts(), QStringList());
    QCOMPARE(w.edt_k->text(), QStringLiteral("16.5"));
    QVERIFY(w.btn_bc->isEnabled());
}

void TestEditorLines::saveWritesHeaderAndLinesOnce()
{
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    TForm3 &w = *f.form;
    QSignalSpy saved(&w, &TForm3::orderSaved);
    fillHeader(w);
    computeLogLine("4", "20", "3", "1200"); // 0.4806 m³, 576.72 yuan
    computeLogLine("4", "10", "5", "900");  // 0.226 m³, 203.4 yuan
    QCOMPARE(w.footer()->text(editor::ColVolume), QStringLiteral("0.7066"));
    QCOMPARE(w.footer()->text(editor::ColValue), QStringLiteral("780.12"));

    f.messages->clear();
    w.btn_bc->click();
    QCOMPARE(f.messages->texts(), QStringList{TForm3::addedText});
    QCOMPARE(saved.count(), 1);
    QCOMPARE(headerColumn(*f.db, "材积", newLogNumber), QStringLiteral("0.7066"));
    QCOMPARE(headerColumn(*f.db, "价值", newLogNumber), QStringLiteral("780.12"));
    QCOMPARE(headerColumn(*f.db, "根数", newLogNumber), QStringLiteral("8"));
    QCOMPARE(headerColumn(*f.db, "订单类型", newLogNumber), data::names::logOrder);
    QCOMPARE(headerColumn(*f.db, "检尺日期", newLogNumber), QStringLiteral("2026-12-12"));
    QCOMPARE(headerColumn(*f.db, "客户名称", newLogNumber), QStringLiteral("李四"));
    QCOMPARE(headerColumn(*f.db, "经手人", newLogNumber), QStringLiteral("王五"));
    QCOMPARE(headerColumn(*f.db, "材种", newLogNumber), QStringLiteral("樟子松"));
    QCOMPARE(lineRows(*f.db, newLogNumber), 2);
    // The editor stays in its mode with the lines shown.
    QCOMPARE(w.windowTitle(), QStringLiteral("新建原木订单"));
    QCOMPARE(w.lineSet()->rowCount(), 2);
    QVERIFY(w.btn_bc->isEnabled());

    // A further save rewrites that header and adds only the new line.
    computeLogLine("4", "20", "3", "1200");
    w.edt_kh->setText(QStringLiteral("赵六"));
    w.btn_bc->click();
    QCOMPARE(f.db->scalar("SELECT count(*) FROM [码单表]").toInt(), 1);
    QCOMPARE(headerColumn(*f.db, "材积", newLogNumber), QStringLiteral("1.1872"));
    QCOMPARE(headerColumn(*f.db, "客户名称", newLogNumber), QStringLiteral("赵六"));
    QCOMPARE(lineRows(*f.db, newLogNumber), 3);
    QCOMPARE(saved.count(), 2);
}

void TestEditorLines::failedSaveKeepsLinesPendingForRetry()
{
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    TForm3 &w = *f.form;
    fillHeader(w);
    computeLogLine("4", "20", "3", "1200");
    computeLogLine("4", "10", "5", "900");

    // Another program holds the write lock.
    QSqlDatabase other = f.db->openAnother(QStringLiteral("other program"));
    QSqlQuery lock(other);
    QVERIFY(QSqlQuery(f.db->db()).exec(QStringLiteral("PRAGMA busy_timeout = 100")));
    QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QSignalSpy saved(&w, &TForm3::orderSaved);
    f.messages->clear();
    w.btn_bc->click();
    QCOMPARE(f.messages->messages().size(), 1);
    QCOMPARE(f.messages->messages().first().kind, ui::MessageKind::Warning);
    QVERIFY(f.messages->lastText().startsWith(TForm3::addFailedText + QStringLiteral("\n\n")));
    QVERIFY(f.messages->lastText().size() > TForm3::addFailedText.size() + 2);
    QCOMPARE(saved.count(), 0);
    QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    QCOMPARE(f.db->scalar("SELECT count(*) FROM [码单表]").toInt(), 0);
    QCOMPARE(f.db->scalar("SELECT count(*) FROM [详单表]").toInt(), 0);
    QCOMPARE(w.lineSet()->rowCount(), 2);

    f.messages->clear();
    w.btn_bc->click();
    QCOMPARE(f.messages->texts(), QStringList{TForm3::addedText});
    QCOMPARE(headerColumn(*f.db, "材积", newLogNumber), QStringLiteral("0.7066"));
    QCOMPARE(lineRows(*f.db, newLogNumber), 2);
}

void TestEditorLines::saveAfterTheDatabaseFileWentKeepsTheLines_data()
{
    QTest::addColumn<bool>("replace"); // else removed
    QTest::newRow("removed") << false;
    QTest::newRow("replaced") << true;
}

void TestEditorLines::saveAfterTheDatabaseFileWentKeepsTheLines()
{
    QFETCH(bool, replace);
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    TForm3 &w = *f.form;
    fillHeader(w);
    computeLogLine("4", "20", "3", "1200");
    computeLogLine("4", "10", "5", "900");
    if (replace)
        QVERIFY(f.db->replaceFile());
    else
        QVERIFY(QFile::remove(f.db->path()));

    QSignalSpy saved(&w, &TForm3::orderSaved);
    f.messages->clear();
    w.btn_bc->click();
    QCOMPARE(f.messages->messages().size(), 1);
    QCOMPARE(f.messages->messages().first().kind, ui::MessageKind::Warning);
    const QString said = f.messages->lastText();
    QVERIFY2(said.contains(QStringLiteral("删除或替换")) && said.contains(QStringLiteral("重新启动")),
             qPrintable(said));
    QCOMPARE(saved.count(), 0);
    QCOMPARE(w.lineSet()->rowCount(), 2);
    QVERIFY(w.lineSet()->hasPendingWrites());
    if (replace) {
        QSqlDatabase now = f.db->openAnother(QStringLiteral("after"));
        QSqlQuery count(now);
        QVERIFY(count.exec(QStringLiteral("SELECT (SELECT count(*) FROM 码单表) + (SELECT count(*) FROM 详单表)")));
        QVERIFY(count.next());
        QCOMPARE(count.value(0).toInt(), 0);
    }
}

void TestEditorLines::reviewChangeAfterTheFileWasReplacedIsRefused()
{
    storeReviewOrder();
    TForm3 &w = *f.form;
    showReviewOrder();
    QSignalSpy rewritten(&w, &TForm3::headerRewritten);
    editor::LineSetModel &lines = *w.lineSet();
    QTest::mouseClick(w.dbg1->viewport(), Qt::LeftButton, {},
                      w.dbg1->visualRect(lines.index(1, editor::ColPieces)).center());
    QVERIFY(f.db->replaceFile());

    w.edt_gs->setText(QStringLiteral("6"));
    f.messages->clear();
    w.btn_bc->click();
    QCOMPARE(f.messages->messages().size(), 1);
    QVERIFY2(f.messages->lastText().contains(QStringLiteral("删除或替换")),
             qPrintable(f.messages->lastText()));
    QCOMPARE(rewritten.count(), 0);
    QCOMPARE(lines.line(1).pieces.toInt(), 3);
    QCOMPARE(w.footer()->text(editor::ColPieces), QStringLiteral("14"));
}

void TestEditorLines::saveTakesTheNextFreeNumber()
{
    // Another desk stored orders under the editor's number and the next one,
    // and lines alone carry the number after that.
    QVERIFY(f.db->addOrder(data::names::logOrder, newLogNumber, QStringLiteral("别人")));
    QVERIFY(f.db->addOrder(data::names::logOrder, "YM20261212093000001", QStringLiteral("别人")));
    QVERIFY(f.db->exec("INSERT INTO [详单表] ([订单编号], [根]) VALUES ('YM20261212093000002', 1)"));
    const QString free = QStringLiteral("YM20261212093000003");

    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    TForm3 &w = *f.form;
    fillHeader(w);
    computeLogLine("4", "20", "3", "1200"); // 0.4806 m³
    f.messages->clear();
    w.btn_bc->click();
    QCOMPARE(f.messages->texts(), QStringList{TForm3::addedText});
    QCOMPARE(w.edt_jcdd->text(), free);
    QCOMPARE(headerColumn(*f.db, "客户名称", free), QStringLiteral("李四"));
    QCOMPARE(lineRows(*f.db, free), 1);
    QCOMPARE(headerColumn(*f.db, "客户名称", newLogNumber), QStringLiteral("别人"));
    QCOMPARE(lineRows(*f.db, newLogNumber), 0);
    QCOMPARE(lineRows(*f.db, "YM20261212093000002"), 1);

    // The next save goes on under the number the order got.
    computeLogLine("4", "20", "3", "1200");
    w.btn_bc->click();
    QCOMPARE(f.db->scalar("SELECT count(*) FROM [码单表]").toInt(), 3);
    QCOMPARE(lineRows(*f.db, free), 2);
    QCOMPARE(headerColumn(*f.db, "材积", free), QStringLiteral("0.9612"));
}

void TestEditorLines::storeReviewOrder()
{
    QVERIFY(f.db->addOrder(data::names::sawnOrder, reviewNumber, QStringLiteral("李四")));
    const QString insert = QStringLiteral(
        "INSERT INTO [详单表] ([订单编号], [长], [径], [高], [根], [材积], [单价], [价值], [材种]) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '樟子松')");
    QVERIFY(f.db->exec(insert, {reviewNumber, 4.0, 20, 5, 10, 0.4, 1000.0, 400.0}));
    QVERIFY(f.db->exec(insert, {reviewNumber, 0.5, 10, 2, 3, 0.003, 980.25, 2.94}));
    QVERIFY(f.db->exec(insert, {reviewNumber, 6.0, 30, 4, 1, 0.072, 1500.0, 108.0}));
}

void TestEditorLines::showReviewOrder()
{
    f.form->setupReviewSawnOrder({reviewNumber, QDate(2026, 12, 1), QStringLiteral("李四"),
                                  QStringLiteral("张三"), QStringLiteral("樟子松")});
    QVERIFY(f.showForm());
}

void TestEditorLines::reviewChangeAndDeleteRewriteTheHeader()
{
    storeReviewOrder();
    TForm3 &w = *f.form;
    showReviewOrder();
    QSignalSpy rewritten(&w, &TForm3::headerRewritten);
    editor::LineSetModel &lines = *w.lineSet();
    QCOMPARE(lines.rowCount(), 3);
    auto headerMatchesFooter = [&] {
        return headerColumn(*f.db, "根数", reviewNumber) == w.footer()->text(editor::ColPieces)
            && headerColumn(*f.db, "材积", reviewNumber) == w.footer()->text(editor::ColVolume)
            && headerColumn(*f.db, "价值", reviewNumber) == w.footer()->text(editor::ColValue);
    };

    // Loading a line: one-decimal texts.
    const QRect cell = w.dbg1->visualRect(lines.index(1, editor::ColPieces));
    QTest::mouseClick(w.dbg1->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(w.edt_c->text(), QStringLiteral(".5"));
    QCOMPARE(w.edt_k->text(), QStringLiteral("10"));
    QCOMPARE(w.edt_g->text(), QStringLiteral("2"));
    QCOMPARE(w.edt_y->text(), QStringLiteral("980.3"));
    QCOMPARE(w.edt_gs->text(), QStringLiteral("3"));
    QCOMPARE(ui::textColour(w.edt_y), ui::valueColour);
    QVERIFY(w.btn_bc->isEnabled());

    // Change: a new count and an edited customer, Enter in the price box.
    w.edt_gs->setText(QStringLiteral("6"));
    w.edt_kh->setText(QStringLiteral("新客户"));
    w.edt_y->setFocus();
    press(w.edt_y);
    QCOMPARE(f.messages->texts(), QStringList());
    QSqlQuery stored(f.db->db());
    QVERIFY(stored.exec(QStringLiteral("SELECT 根, 材积, 单价 FROM 详单表 WHERE ID = %1")
                            .arg(lines.line(1).id)));
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toInt(), 6);
    QCOMPARE(stored.value(1).toDouble(), 0.006); // 6 × 0.5 m × 0.1 m × 0.02 m
    QCOMPARE(stored.value(2).toDouble(), 980.3);
    QCOMPARE(w.pnl1->text(), QStringLiteral("计算成功!"));
    QCOMPARE(rewritten.count(), 1);
    QVERIFY(headerMatchesFooter());
    QCOMPARE(headerColumn(*f.db, "根数", reviewNumber), QStringLiteral("17"));
    QCOMPARE(headerColumn(*f.db, "客户名称", reviewNumber), QStringLiteral("新客户"));
    QCOMPARE(headerColumn(*f.db, "检尺日期", reviewNumber), QStringLiteral("2026-12-01"));
    QCOMPARE(headerColumn(*f.db, "订单类型", reviewNumber), data::names::sawnOrder);

    // Delete the first line: asked, written at once, boxes reset, header rewritten.
    QTest::mouseClick(w.dbg1->viewport(), Qt::LeftButton, {},
                      w.dbg1->visualRect(lines.index(0, editor::ColPieces)).center());
    const qint64 firstId = lines.line(0).id;
    f.messages->clear();
    f.messages->answerNext(true);
    w.N1->trigger();
    QCOMPARE(f.messages->texts(), QStringList{TForm3::deleteQuestion});
    QCOMPARE(f.messages->messages().first().kind, ui::MessageKind::Question);
    QCOMPARE(f.db->scalar("SELECT count(*) FROM [详单表] WHERE [ID] = ?", {firstId}).toInt(), 0);
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(w.edt_k->text(), QStringLiteral("宽(CM)"));
    QCOMPARE(w.edt_c->text(), QStringLiteral("长(M)"));
    QCOMPARE(w.edt_g->text(), QStringLiteral("高(CM)"));
    QCOMPARE(w.edt_y->text(), QStringLiteral("单价"));
    QCOMPARE(w.edt_gs->text(), QStringLiteral("根数"));
    QCOMPARE(ui::textColour(w.edt_c), ui::promptColour);
    QCOMPARE(rewritten.count(), 2);
    QVERIFY(headerMatchesFooter());
    QCOMPARE(headerColumn(*f.db, "根数", reviewNumber), QStringLiteral("7"));

    // A cancelled deletion deletes nothing, still resets and rewrites.
    w.edt_kh->setText(QStringLiteral("再改"));
    w.edt_c->setText(QStringLiteral("9"));
    f.messages->clear();
    f.messages->answerNext(false);
    w.N1->trigger();
    QCOMPARE(f.messages->texts(), QStringList{TForm3::deleteQuestion});
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lineRows(*f.db, reviewNumber), 2);
    QCOMPARE(w.edt_c->text(), QStringLiteral("长(M)"));
    QCOMPARE(rewritten.count(), 3);
    QCOMPARE(headerColumn(*f.db, "客户名称", reviewNumber), QStringLiteral("再改"));

    // The grid's Ctrl+Delete takes the same path.
    w.dbg1->setFocus();
    f.messages->clear();
    f.messages->answerNext(true);
    QTest::keyClick(w.dbg1, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.messages->texts(), QStringList{TForm3::deleteQuestion});
    QCOMPARE(lineRows(*f.db, reviewNumber), 1);
    QCOMPARE(rewritten.count(), 4);
    QVERIFY(headerMatchesFooter());
}

void TestEditorLines::reviewLogChangeThroughTheWindow()
{
    // Two lines of the worked examples: 4 m × 20 cm × 3 at 1200 (0.4806 m³,
    // 576.72 yuan) and 4 m × 10 cm × 5 at 900 (0.226 m³, 203.4 yuan).
    const QString number = QStringLiteral("YM20261201080000001");
    QVERIFY(f.db->addOrder(data::names::logOrder, number, QStringLiteral("李四")));
    const QString insert = QStringLiteral(
        "INSERT INTO [详单表] ([订单编号], [长], [径], [根], [材积], [单价], [价值], [材种]) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, '樟子松')");
    QVERIFY(f.db->exec(insert, {number, 4.0, 20, 3, 0.4806, 1200.0, 576.72}));
    QVERIFY(f.db->exec(insert, {number, 4.0, 10, 5, 0.226, 900.0, 203.4}));
    TForm3 &w = *f.form;
    w.setupReviewLogOrder({number, QDate(2026, 12, 1), QStringLiteral("李四"),
                           QStringLiteral("张三"), QStringLiteral("樟子松")});
    QVERIFY(f.showForm());
    QSignalSpy rewritten(&w, &TForm3::headerRewritten);
    editor::LineSetModel &lines = *w.lineSet();

    QTest::mouseClick(w.dbg1->viewport(), Qt::LeftButton, {},
                      w.dbg1->visualRect(lines.index(1, editor::ColPieces)).center());
    QCOMPARE(QStringList({w.edt_c->text(), w.edt_k->text(), w.edt_gs->text(), w.edt_y->text()}),
             QStringList({"4", "10", "5", "900"}));
    // Now 10 m × 14 cm × 2 at 1000: 0.6022 m³, 602.2 yuan. The hidden
    // height box is no part of a log line.
    w.edt_c->setText(QStringLiteral("10"));
    w.edt_k->setText(QStringLiteral("14"));
    w.edt_gs->setText(QStringLiteral("2"));
    w.edt_y->setText(QStringLiteral("1000"));
    w.edt_g->setText(QStringLiteral("7"));
    f.messages->clear();
    w.btn_bc->click();
    QCOMPARE(f.messages->texts(), QStringList());
    QCOMPARE(w.pnl1->text(), QStringLiteral("计算成功!"));

    QSqlQuery stored(f.db->db());
    QVERIFY(stored.prepare(QStringLiteral(
        "SELECT 长, 径, 高, 根, 材积, 单价, 价值 FROM 详单表 WHERE 订单编号 = ? ORDER BY ID")));
    stored.addBindValue(number);
    QVERIFY(stored.exec());
    QVERIFY(stored.next());
    QCOMPARE(stored.value(3).toInt(), 3); // the first line is untouched
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toDouble(), 10.0);
    QCOMPARE(stored.value(1).toInt(), 14);
    QVERIFY(stored.value(2).isNull());
    QCOMPARE(stored.value(3).toInt(), 2);
    QCOMPARE(stored.value(4).toDouble(), 0.6022);
    QCOMPARE(stored.value(5).toDouble(), 1000.0);
    QCOMPARE(stored.value(6).toDouble(), 602.2);
    QVERIFY(!stored.next());

    QCOMPARE(rewritten.count(), 1);
    QCOMPARE(headerColumn(*f.db, "根数", number), QStringLiteral("5"));
    QCOMPARE(headerColumn(*f.db, "材积", number), QStringLiteral("1.0828"));
    QCOMPARE(headerColumn(*f.db, "价值", number), QStringLiteral("1178.92"));
    QCOMPARE(headerColumn(*f.db, "订单类型", number), data::names::logOrder);
}

void TestEditorLines::reviewOrderWithoutLines()
{
    QVERIFY(f.db->addOrder(data::names::sawnOrder, reviewNumber, QStringLiteral("李四")));
    TForm3 &w = *f.form;
    showReviewOrder();
    QSignalSpy rewritten(&w, &TForm3::headerRewritten);
    w.edt_c->setText("4");
    w.edt_k->setText("20");
    w.edt_g->setText("5");
    w.edt_gs->setText("3");
    w.edt_y->setText("1000");
    press(w.edt_y);
    QCOMPARE(f.messages->texts(), QStringList{TForm3::noLineToChangeText});
    QCOMPARE(f.db->scalar("SELECT count(*) FROM [详单表]").toInt(), 0);

    f.messages->clear();
    w.N1->trigger();
    QCOMPARE(f.messages->texts(), QStringList{TForm3::noLineToDeleteText});
    QCOMPARE(w.edt_c->text(), QStringLiteral("4")); // not reset
    QCOMPARE(rewritten.count(), 0);
}

void TestEditorLines::closeDropsPendingLinesAndResets()
{
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    TForm3 &w = *f.form;
    fillHeader(w);
    computeLogLine("4", "20", "3", "1200");
    w.btn_bc->click(); // one saved line
    computeLogLine("4", "10", "5", "900");
    computeLogLine("4", "12", "5", "900");
    QCOMPARE(w.lineSet()->rowCount(), 3);
    f.messages->clear();

    const QDate dayBefore = QDate::currentDate();
    f.messages->answerNext(true); // 是
    QVERIFY(w.close());
    const QDate dayAfter = QDate::currentDate(); // the close may cross midnight
    QCOMPARE(f.messages->texts(), QStringList{QStringLiteral("有未保存的明细，确定要关闭吗？")});
    QCOMPARE(f.messages->messages().first().kind, ui::MessageKind::YesNoQuestion);
    QCOMPARE(f.messages->messages().first().caption, QStringLiteral("提示"));
    QCOMPARE(w.lineSet()->rowCount(), 0);
    QCOMPARE(w.footer()->text(editor::ColVolume), QStringLiteral("0"));
    QCOMPARE(lineRows(*f.db, newLogNumber), 1);
    QCOMPARE(f.db->scalar("SELECT count(*) FROM [码单表]").toInt(), 1);
    QVERIFY(!w.btn_bc->isEnabled());
    QCOMPARE(w.edt_g->text(), QStringLiteral("高(CM)"));
    QCOMPARE(w.edt_c->text(), QStringLiteral("长(M)"));
    QCOMPARE(w.edt_k->text(), QStringLiteral("宽(CM)"));
    QCOMPARE(w.edt_y->text(), QStringLiteral("单价"));
    QCOMPARE(w.edt_gs->text(), QStringLiteral("根数"));
    for (QLineEdit *box : {w.edt_c, w.edt_k, w.edt_g, w.edt_gs, w.edt_y})
        QCOMPARE(ui::textColour(box), ui::promptColour);
    for (QLineEdit *box : {w.edt_cz, w.edt_kh, w.edt_jsr, w.edt_jcdd})
        QVERIFY(box->text().isEmpty());
    QVERIFY2(w.dtm1->date() == dayBefore || w.dtm1->date() == dayAfter,
             qPrintable(w.dtm1->date().toString(Qt::ISODate)));
}

void TestEditorLines::closeAnsweredNoKeepsTheLines()
{
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    TForm3 &w = *f.form;
    fillHeader(w);
    computeLogLine("4", "20", "3", "1200");
    computeLogLine("4", "10", "5", "900");
    f.messages->clear();

    f.messages->answerNext(false); // 否
    QVERIFY(!w.close());
    QCOMPARE(f.messages->texts(), QStringList{QStringLiteral("有未保存的明细，确定要关闭吗？")});
    QVERIFY(w.isVisible());
    QCOMPARE(w.lineSet()->rowCount(), 2);
    QCOMPARE(w.edt_jcdd->text(), newLogNumber);
    QCOMPARE(w.edt_kh->text(), QStringLiteral("李四"));

    // Both lines are still there to be saved: the worked 0.4806 + 0.226 m³.
    f.messages->clear();
    w.btn_bc->click();
    QCOMPARE(f.messages->texts(), QStringList{TForm3::addedText});
    QCOMPARE(lineRows(*f.db, newLogNumber), 2);
    QCOMPARE(headerColumn(*f.db, "材积", newLogNumber), QStringLiteral("0.7066"));

    // Everything saved: closing asks nothing.
    f.messages->clear();
    QVERIFY(w.close());
    QCOMPARE(f.messages->texts(), QStringList());
}

void TestEditorLines::smartPriceFollowsTheDiameterStep_data()
{
    QTest::addColumn<bool>("smart");
    QTest::addColumn<QStringList>("storedPrices"); // per line, in order
    QTest::addColumn<QString>("priceAfter");       // the price box after the last Enter
    // 20 and 22 cm have a price, 24 cm none: the third Enter stops there.
    QTest::newRow("smart on") << true << QStringList{"1200", "1250"} << "";
    QTest::newRow("smart off") << false << QStringList{"1200", "1200", "1200"} << "1200";
}

void TestEditorLines::smartPriceFollowsTheDiameterStep()
{
    QFETCH(bool, smart);
    QFETCH(QStringList, storedPrices);
    QFETCH(QString, priceAfter);
    const QString addPrice = QStringLiteral(
        "INSERT INTO [单价表] ([类型], [长（M）], [宽、径（CM）], [单价]) VALUES ('原木', 4, ?, ?)");
    QVERIFY(f.db->exec(addPrice, {20, 1200}));
    QVERIFY(f.db->exec(addPrice, {22, 1250}));
    QVERIFY(f.setSmartPrice(smart));
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    TForm3 &w = *f.form;
    fillHeader(w);
    QTest::mouseClick(w.edt_c, Qt::LeftButton);
    typeIntoFocus("4");
    press(focusedBox());
    typeIntoFocus("20");
    press(focusedBox());
    typeIntoFocus("3");
    press(focusedBox());
    QCOMPARE(focusedBox(), w.edt_y);
    if (!smart)
        typeIntoFocus("1200");
    QCOMPARE(w.edt_y->text(), QStringLiteral("1200"));
    press(focusedBox()); // 20 cm
    press(focusedBox()); // 22 cm
    f.messages->clear();
    press(focusedBox()); // 24 cm: computed only where a price stands

    QCOMPARE(w.edt_y->text(), priceAfter);
    if (smart) {
        QCOMPARE(f.messages->texts(), QStringList{TForm3::requiredText});
        QCOMPARE(w.edt_k->text(), QStringLiteral("24"));
    }
    QCOMPARE(w.lineSet()->rowCount(), storedPrices.size());
    f.messages->clear();
    w.btn_bc->click();
    QCOMPARE(f.messages->texts(), QStringList{TForm3::addedText});
    QStringList stored;
    QSqlQuery query(f.db->db());
    QVERIFY(query.exec(QStringLiteral("SELECT 径, 单价 FROM 详单表 ORDER BY ID")));
    for (int diameter = 20; query.next(); diameter += 2) {
        QCOMPARE(query.value(0).toInt(), diameter);
        stored << QString::number(query.value(1).toDouble());
    }
    QCOMPARE(stored, storedPrices);
}

void TestEditorLines::changedLineKeepsItsOwnSpecies()
{
    // A log order whose second line was tallied as 落叶松 under the header's 樟子松.
    const QString number = QStringLiteral("YM20261201080000001");
    QVERIFY(f.db->addOrder(data::names::logOrder, number, QStringLiteral("李四")));
    const QString insert = QStringLiteral(
        "INSERT INTO [详单表] ([订单编号], [长], [径], [根], [材积], [单价], [价值], [材种]) "
        "VALUES (?, 4, ?, ?, ?, ?, ?, ?)");
    QVERIFY(f.db->exec(insert, {number, 20, 3, 0.4806, 1200.0, 576.72, QStringLiteral("樟子松")}));
    QVERIFY(f.db->exec(insert, {number, 10, 5, 0.226, 900.0, 203.4, QStringLiteral("落叶松")}));
    TForm3 &w = *f.form;
    w.setupReviewLogOrder({number, QDate(2026, 12, 1), QStringLiteral("李四"),
                           QStringLiteral("张三"), QStringLiteral("樟子松")});
    QVERIFY(f.showForm());
    editor::LineSetModel &lines = *w.lineSet();
    auto speciesOf = [&](int row) {
        return f.db->scalar("SELECT [材种] FROM [详单表] WHERE [ID] = ?", {lines.line(row).id})
            .toString();
    };
    auto changeCount = [&](int row, const QString &count) {
        QTest::mouseClick(w.dbg1->viewport(), Qt::LeftButton, {},
                          w.dbg1->visualRect(lines.index(row, editor::ColPieces)).center());
        w.edt_gs->setText(count);
        press(w.edt_y);
    };

    changeCount(1, "6");
    QCOMPARE(f.messages->texts(), QStringList());
    QCOMPARE(f.db->scalar("SELECT [根] FROM [详单表] WHERE [ID] = ?", {lines.line(1).id}).toInt(), 6);
    QCOMPARE(speciesOf(1), QStringLiteral("落叶松"));
    QCOMPARE(speciesOf(0), QStringLiteral("樟子松"));

    // The species box changed after the line was loaded: the line takes it.
    QTest::mouseClick(w.dbg1->viewport(), Qt::LeftButton, {},
                      w.dbg1->visualRect(lines.index(1, editor::ColPieces)).center());
    w.edt_cz->setText(QStringLiteral("红松"));
    w.edt_gs->setText(QStringLiteral("7"));
    press(w.edt_y);
    QCOMPARE(speciesOf(1), QStringLiteral("红松"));

    // Loading the first line takes the box as it now stands: unchanged, the
    // line keeps its 樟子松.
    changeCount(0, "4");
    QCOMPARE(speciesOf(0), QStringLiteral("樟子松"));
    QCOMPARE(f.messages->texts(), QStringList());
}

QTEST_MAIN(TestEditorLines)
#include "test_editor_lines.moc"
