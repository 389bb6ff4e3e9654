#include "EditorFixture.h"
#include "editor/LineColumns.h"
#include "editor/LineSetModel.h"
#include "ui/BoxLook.h"
#include "ui/InfoPanel.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace tesvane;
using editor::EditorMode;

Q_DECLARE_METATYPE(EditorMode)

class TestEditorModes : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY2(f.open(), qPrintable(f.db->error())); }
    void cleanup() { f.close(); }

    void windowAsCreated();
    void modeSetup_data();
    void modeSetup();
    void reviewSawnRightAfterStartShowsDesignTexts();
    void showReadsTheSystemRecordEveryTime();
    void showWithoutSystemRecordOrTable();
    void infoPanelHidesAtTheFirstTick();
    void unreadableReviewLinesShowTheErrorBoxOnce();

private:
    test::EditorFixture f;
};

void TestEditorModes::windowAsCreated()
{
    editor::TForm3 &w = *f.form;
    QCOMPARE(w.objectName(), QString("TForm3"));
    QCOMPARE(w.size(), QSize(743, 572));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);

    struct Place
    {
        const char *name;
        QRect rect;
    };
    const Place places[] = {
        {"edt_cz", {84, 12, 105, 28}},   {"edt_jsr", {84, 52, 105, 28}},
        {"edt_kh", {282, 12, 201, 28}},  {"edt_jcdd", {282, 52, 201, 28}},
        {"dtm1", {576, 12, 121, 28}},    {"edt_tj", {576, 49, 121, 28}},
        {"grp1", {8, 104, 713, 76}},     {"edt_c", {12, 31, 80, 28}},
        {"edt_k", {107, 31, 80, 28}},    {"edt_g", {202, 31, 80, 28}},
        {"edt_gs", {297, 31, 80, 28}},   {"edt_y", {391, 31, 80, 28}},
        {"btn_js", {486, 28, 60, 33}},   {"btn_bc", {561, 28, 60, 33}},
        {"btn_dy", {636, 28, 60, 33}},   {"dbg1", {8, 184, 713, 329}},
        {"pnl1", {262, 264, 218, 41}},
    };
    for (const Place &p : places) {
        auto *widget = w.findChild<QWidget *>(p.name);
        QVERIFY2(widget, p.name);
        QCOMPARE(widget->geometry(), p.rect);
        QCOMPARE(widget->font().pixelSize(), p.rect == QRect(262, 264, 218, 41) ? 21 : 15);
    }
    QCOMPARE(w.btn1->pos(), QPoint(760, 144));
    QVERIFY(w.btn1->x() >= w.width()); // outside the visible area
    QVERIFY(w.btn_xg->isHidden());
    QVERIFY(w.pnl1->isHidden());
    QVERIFY(!w.btn_bc->isEnabled());
    QVERIFY(!w.edt_jcdd->isEnabled());
    QCOMPARE(w.edt_jsr->alignment(), Qt::AlignCenter);
    QCOMPARE(w.grp1->title(), QString("请按提示填写相应数值"));
    QCOMPARE(w.btn_js->text(), QString("计算"));
    QCOMPARE(w.btn_bc->text(), QString("保存"));
    QCOMPARE(w.btn_dy->text(), QString("打印"));
    QCOMPARE(w.lbl6->text(), QString("跳       径"));
    QStringList labels;
    for (const QLabel *label : w.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        labels << label->text();
    for (const char *text : {"材    种", "经手人", "客户名称", "订单编号", "订单日期"})
        QVERIFY2(labels.contains(QString::fromUtf8(text)), text);

    QCOMPARE(w.tmr1->objectName(), QString("tmr1"));
    QCOMPARE(w.tmr1->interval(), 500);
    QVERIFY(w.tmr1->isSingleShot());
    QVERIFY(!w.tmr1->isActive());
    QStringList items;
    QStringList names;
    for (const QAction *action : w.pmn1->actions()) {
        items << action->text();
        names << action->objectName();
    }
    QCOMPARE(items, QStringList({"删除", "导出XLS", "打印表格", "导出PDF", "材积对照"}));
    QCOMPARE(names, QStringList({"N1", "N2", "N3", "N4", "N5"}));
    QCOMPARE(w.dbg1->model()->columnCount(), int(editor::LineColumnCount));
    QVERIFY(!w.mode().has_value());
}

void TestEditorModes::modeSetup_data()
{
    QTest::addColumn<EditorMode>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("lineTexts"); // c, k, g, gs, y after the setup
    QTest::addColumn<bool>("silver");
    QTest::addColumn<bool>("heightShown");
    QTest::addColumn<bool>("stepShown");
    QTest::addColumn<int>("countLeft");
    QTest::addColumn<int>("priceLeft");
    QTest::addColumn<QRect>("saveButton");
    QTest::addColumn<QString>("saveText");
    QTest::addColumn<bool>("computeShown");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("diameterTitle");
    QTest::addColumn<bool>("filledHeader");

    const QString newHint = "请按顺序填写入对应数值后点击计算，数据保存后方可打印。";
    const QString reviewHint = "请点击详单表格后修改";
    // Before each setup the line edits hold 6, 20, 30, 5, 1200 in black;
    // the new log setup leaves the (hidden) height alone, the review sawn
    // setup leaves all five alone.
    QTest::newRow("new log") << EditorMode::NewLog << "新建原木订单"
                             << QStringList({"长(M)", "径(CM)", "30", "根数", "单价"}) << true
                             << false << true << 200 << 296 << QRect(564, 28, 60, 33) << "保存"
                             << true << newHint << "径(CM)" << false;
    QTest::newRow("new sawn") << EditorMode::NewSawn << "新建锯材订单"
                              << QStringList({"长(M)", "宽(CM)", "高(CM)", "根数", "单价"}) << true
                              << true << false << 296 << 392 << QRect(564, 28, 60, 33) << "保存"
                              << true << newHint << "宽(CM)" << false;
    QTest::newRow("review log") << EditorMode::ReviewLog << "查阅修改原木订单"
                                << QStringList({"长(M)", "径(CM)", "高(CM)", "根数", "单价"}) << true
                                << false << false << 200 << 296 << QRect(510, 28, 120, 33)
                                << "修改订单" << false << reviewHint << "径(CM)" << true;
    QTest::newRow("review sawn") << EditorMode::ReviewSawn << "查阅修改锯材订单"
                                 << QStringList({"6", "20", "30", "5", "1200"}) << false << true
                                 << false << 296 << 392 << QRect(510, 28, 120, 33) << "修改订单"
                                 << false << reviewHint << "宽(CM)" << true;
}

void TestEditorModes::modeSetup()
{
    QFETCH(EditorMode, mode);
    QFETCH(QString, caption);
    QFETCH(QStringList, lineTexts);
    QFETCH(bool, silver);
    QFETCH(bool, heightShown);
    QFETCH(bool, stepShown);
    QFETCH(int, countLeft);
    QFETCH(int, priceLeft);
    QFETCH(QRect, saveButton);
    QFETCH(QString, saveText);
    QFETCH(bool, computeShown);
    QFETCH(QString, hint);
    QFETCH(QString, diameterTitle);
    QFETCH(bool, filledHeader);

    editor::TForm3 &w = *f.form;
    // A previous use left values behind, in the opposite kind of layout.
    f.setupMode(editor::isLogMode(mode) ? EditorMode::NewSawn : EditorMode::NewLog);
    const QStringList typed = {"6", "20", "30", "5", "1200"};
    QList<QLineEdit *> boxes = {w.edt_c, w.edt_k, w.edt_g, w.edt_gs, w.edt_y};
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(typed[i]);
    w.edt_cz->setText("旧材种");
    w.edt_tj->setText("3");
    w.btn_bc->setEnabled(true);

    f.setupMode(mode);

    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(w.mode(), mode);
    QStringList texts;
    for (QLineEdit *box : boxes)
        texts << box->text();
    QCOMPARE(texts, lineTexts);
    for (QLineEdit *box : boxes)
        QCOMPARE(ui::textColour(box), silver ? ui::promptColour : ui::valueColour);
    QCOMPARE(!w.edt_g->isHidden(), heightShown);
    QCOMPARE(!w.edt_tj->isHidden(), stepShown);
    QCOMPARE(!w.lbl6->isHidden(), stepShown);
    QCOMPARE(w.edt_tj->text(), stepShown ? QString("2") : QString("3"));
    QCOMPARE(w.edt_gs->x(), countLeft);
    QCOMPARE(w.edt_y->x(), priceLeft);
    QCOMPARE(w.btn_bc->geometry(), saveButton);
    QCOMPARE(w.btn_bc->text(), saveText);
    QVERIFY(w.btn_bc->isEnabled()); // keeps its state
    QCOMPARE(!w.btn_js->isHidden(), computeShown);
    QCOMPARE(w.grp1->title(), hint);
    QCOMPARE(w.dbg1->isColumnHidden(editor::ColHeight), !heightShown);
    QCOMPARE(w.dbg1->model()->headerData(editor::ColDiameter, Qt::Horizontal).toString(),
             diameterTitle);
    if (filledHeader) {
        QCOMPARE(w.edt_cz->text(), QString("樟子松"));
        QCOMPARE(w.edt_jsr->text(), QString("张三"));
        QCOMPARE(w.edt_kh->text(), QString("甲木业"));
        QCOMPARE(w.dtm1->date(), QDate(2026, 12, 1));
        QCOMPARE(w.edt_jcdd->text(), QString("YM20261201080000001"));
    } else {
        QVERIFY(w.edt_cz->text().isEmpty());
        QVERIFY(w.edt_jsr->text().isEmpty());
        QVERIFY(w.edt_kh->text().isEmpty());
        QCOMPARE(w.dtm1->date(), QDate(2026, 12, 12));
        QCOMPARE(w.edt_jcdd->text(),
                 QString(mode == EditorMode::NewLog ? "YM20261212093000000" : "JC20261212093000000"));
    }
    QVERIFY(f.messages->messages().isEmpty());
}

void TestEditorModes::reviewSawnRightAfterStartShowsDesignTexts()
{
    editor::TForm3 &w = *f.form;
    f.setupMode(EditorMode::ReviewSawn);
    QCOMPARE(QStringList({w.edt_c->text(), w.edt_k->text(), w.edt_g->text(), w.edt_gs->text(),
                          w.edt_y->text()}),
             QStringList({"长(M)", "宽(CM)", "高(CM)", "根数", "单价(元)"}));
}

void TestEditorModes::showReadsTheSystemRecordEveryTime()
{
    editor::TForm3 &w = *f.form;
    QVERIFY(f.db->exec("UPDATE [系统表] SET [报表标题] = ?, [启用单价模式] = ? WHERE [编号] = 1",
                       {"木材检尺码单", "真"}));
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    QCOMPARE(w.reportTitle(), QString("木材检尺码单"));
    QVERIFY(w.smartPriceMode());
    w.hide();

    // Changed while the editor was hidden: the next show takes it.
    const QStringList offFlags = {"假", "", "true", "真 "};
    for (const QString &flag : offFlags) {
        QVERIFY(f.db->exec("UPDATE [系统表] SET [报表标题] = ?, [启用单价模式] = ? WHERE [编号] = 1",
                           {"标题" + flag, flag}));
        w.show();
        QCOMPARE(w.reportTitle(), "标题" + flag);
        QVERIFY2(!w.smartPriceMode(), qPrintable(flag));
        w.hide();
    }
    QVERIFY(f.messages->messages().isEmpty());
}

void TestEditorModes::showWithoutSystemRecordOrTable()
{
    editor::TForm3 &w = *f.form;
    QVERIFY(f.db->exec("UPDATE [系统表] SET [报表标题] = '旧标题', [启用单价模式] = '真'"));
    w.FormShow();
    QVERIFY(w.smartPriceMode());

    // No record 1: no title, smart price mode off.
    QVERIFY(f.db->exec("UPDATE [系统表] SET [编号] = 2"));
    w.FormShow();
    QVERIFY(w.reportTitle().isEmpty());
    QVERIFY(!w.smartPriceMode());

    // The table gone: the engine's message, the previous texts stay, and the
    // window still shows.
    QVERIFY(f.db->exec("UPDATE [系统表] SET [编号] = 1"));
    w.FormShow();
    QVERIFY(f.db->exec("DROP TABLE [系统表]"));
    f.messages->clear();
    QVERIFY(f.showForm());
    QCOMPARE(f.messages->messages().size(), 1);
    QCOMPARE(f.messages->messages().first().kind, ui::MessageKind::Error);
    QVERIFY(f.messages->lastText().contains("系统表"));
    QCOMPARE(w.reportTitle(), QString("旧标题"));
    QVERIFY(w.smartPriceMode());
}

void TestEditorModes::infoPanelHidesAtTheFirstTick()
{
    editor::TForm3 &w = *f.form;
    QVERIFY(f.showForm());
    w.showInfo("计算成功!");
    QVERIFY(w.pnl1->isVisible());
    QCOMPARE(w.pnl1->text(), QString("计算成功!"));
    QVERIFY(w.tmr1->isActive());
    const int firstRemaining = w.tmr1->remainingTime();
    // Time passes without the event loop, so the tick cannot come in between
    // however slow the machine: the panel still shows the first message.
    QTest::qSleep(150);
    QVERIFY(w.pnl1->isVisible());
    w.showInfo("添加成功!");
    QCOMPARE(w.pnl1->text(), QString("添加成功!"));
    // Not restarted (that would give the whole period again): the second
    // message goes with the first tick.
    QVERIFY2(w.tmr1->remainingTime() <= firstRemaining - 100,
             qPrintable(QString::number(w.tmr1->remainingTime())));
    QTRY_VERIFY(!w.pnl1->isVisible());
    QVERIFY(!w.tmr1->isActive());
    QCOMPARE(w.pnl1->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

// The lines of a review order cannot be read when the grid asks for them
// (the table went away after the order was opened): the standard error box
// says so, once, however often the rows are painted again.
void TestEditorModes::unreadableReviewLinesShowTheErrorBoxOnce()
{
    const QString number = QStringLiteral("YM20261201080000001");
    QVERIFY(f.db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 70) "
                       "INSERT INTO [详单表] ([订单编号], [长], [径], [根], [材种]) "
                       "SELECT ?, 4, 20 + i, 1, '松' FROM n",
                       {number}));
    f.setupMode(EditorMode::ReviewLog);
    editor::LineSetModel *lines = f.form->lineSet();
    QCOMPARE(lines->rowCount(), 70);
    QVERIFY(f.messages->messages().isEmpty());

    QVERIFY(f.db->exec("ALTER TABLE [详单表] RENAME TO [详单表原表]"));
    for (const int row : {60, 69, 60})
        QCOMPARE(lines->data(lines->index(row, editor::ColDiameter)).toString(), QString());
    QTRY_COMPARE(f.messages->messages().size(), 1);
    QVERIFY2(f.messages->lastText().contains(QStringLiteral("详单表")),
             qPrintable(f.messages->lastText()));
    // Told once for the order, not on every later repaint.
    QCoreApplication::processEvents();
    QCOMPARE(f.messages->messages().size(), 1);
}

QTEST_MAIN(TestEditorModes)
#include "tst_editormodes.moc"
