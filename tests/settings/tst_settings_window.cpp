// The settings window on a real SQLite file, driven by keys and clicks.
#include "PriceRows.h"
#include "TestSupport.h"
#include "Typing.h"
#include "data/Names.h"
#include "settings/PriceGroup.h"
#include "settings/PriceListModel.h"
#include "settings/SystemGroup.h"
#include "settings/TForm2.h"
#include "ui/BoxLook.h"
#include "ui/InfoPanel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>
#include <memory>

using namespace tesvane;
using namespace tesvane::settings;

namespace {

// A settings window on a fresh database, as the program creates it.
struct Window
{
    test::TempDatabase database{data::connections::settingsWindow};
    test::MessageRecorder messages;
    std::unique_ptr<TForm2> form;
    SystemGroup *sys = nullptr;
    PriceGroup *price = nullptr;

    bool open()
    {
        if (!database.isOpen())
            return false;
        form = std::make_unique<TForm2>(database.db());
        form->FormCreate();
        sys = form->systemGroup;
        price = form->priceGroup;
        form->show();
        return QTest::qWaitForWindowActive(form.get());
    }

    bool addPrice(const QString &kind, const QVariant &len, const QVariant &width,
                  const QVariant &height, const QVariant &unitPrice)
    {
        return database.exec(QStringLiteral("INSERT INTO [单价表] ([类型], [长（M）], [宽、径（CM）], "
                                            "[高（CM）], [单价]) VALUES (?, ?, ?, ?, ?)"),
                             {kind, len, width, height, unitPrice});
    }

    // 单价表 rows as "类型|长|宽|高|单价", NULL as "-".
    QStringList priceRows()
    {
        return test::priceRows(database.db());
    }

    QString systemValue(const QString &column)
    {
        return database.scalar(QStringLiteral("SELECT [%1] FROM [系统表] WHERE [编号] = 1").arg(column))
            .toString();
    }
};

QString kindText(const char *utf8) { return QString::fromUtf8(utf8); }

void pressEnter(QWidget *widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
}

void clickRow(QTableView *view, int row)
{
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

bool hasFocusWithAllSelected(QLineEdit *edit)
{
    return QApplication::focusWidget() == edit && edit->selectedText() == edit->text();
}

} // namespace

class SettingsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsTheSystemRecordAtCreation_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("checked");
        QTest::newRow("真") << QStringLiteral("真") << true;
        QTest::newRow("假") << QStringLiteral("假") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("other") << QStringLiteral("是") << false;
    }

    void loadsTheSystemRecordAtCreation()
    {
        QFETCH(QString, flag);
        QFETCH(bool, checked);
        Window w;
        QVERIFY(w.database.exec(QStringLiteral(
            "UPDATE [系统表] SET [单位名称] = ?, [单位地址] = ?, [联系人] = ?, [联系电话] = ?, "
            "[报表标题] = ?, [启用单价模式] = ? WHERE [编号] = 1"),
            {QStringLiteral("林海木业"), QStringLiteral("江边路"), QStringLiteral("王五"),
             QStringLiteral("0571"), QStringLiteral("检尺码单"), flag}));
        QVERIFY(w.open());
        QCOMPARE(w.sys->edt_dw->text(), QStringLiteral("林海木业"));
        QCOMPARE(w.sys->edt_dz->text(), QStringLiteral("江边路"));
        QCOMPARE(w.sys->edt_lxr->text(), QStringLiteral("王五"));
        QCOMPARE(w.sys->edt_dh->text(), QStringLiteral("0571"));
        QCOMPARE(w.sys->edt_bt->text(), QStringLiteral("检尺码单"));
        QCOMPARE(w.sys->chk1->isChecked(), checked);
        QVERIFY(w.messages.messages().isEmpty());
        QVERIFY(!w.sys->pnl2->isVisible());
    }

    void requiredFieldsStopTheSaveInOrder()
    {
        Window w;
        QVERIFY(w.open());
        w.sys->edt_dw->setText(QStringLiteral("林海木业"));
        w.sys->edt_dh->setText(QStringLiteral("123"));
        w.sys->chk1->setChecked(true);
        QLineEdit *order[] = {w.sys->edt_dz, w.sys->edt_lxr, w.sys->edt_bt};
        for (QLineEdit *expected : order) {
            w.messages.clear();
            w.sys->btn_xg->click();
            QCOMPARE(w.messages.texts(), QStringList{QStringLiteral("请填写必填项！")});
            QCOMPARE(w.messages.messages().first().kind, ui::MessageKind::Information);
            QCOMPARE(w.messages.messages().first().caption, QStringLiteral("提示"));
            QVERIFY(ui::isMarkedRed(expected));
            QVERIFY(hasFocusWithAllSelected(expected));
            // Nothing was written.
            QCOMPARE(w.systemValue(QStringLiteral("启用单价模式")), QStringLiteral("假"));
            // Typing into the red edit restores it.
            test::typeText(expected, QStringLiteral(" "));
            QVERIFY(!ui::isMarkedRed(expected));
        }
        // Blanks count as filled and are stored unchanged.
        w.messages.clear();
        w.sys->btn_xg->click();
        QVERIFY(w.messages.messages().isEmpty());
        QCOMPARE(w.systemValue(QStringLiteral("联系人")), QStringLiteral(" "));
        QCOMPARE(w.systemValue(QStringLiteral("单位名称")), QStringLiteral("林海木业"));
        QCOMPARE(w.systemValue(QStringLiteral("启用单价模式")), QStringLiteral("真"));
        QVERIFY(w.sys->pnl2->isVisible());
        QCOMPARE(w.sys->pnl2->text(), QStringLiteral("修改成功!"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.sys->pnl2->isVisible(), 3000);
        QVERIFY(!w.sys->tmr2->isActive());
        // The edits keep their texts after a save.
        QCOMPARE(w.sys->edt_dw->text(), QStringLiteral("林海木业"));
    }

    void telephoneTakesDigitsOnly()
    {
        Window w;
        QVERIFY(w.open());
        QLineEdit *phone = w.sys->edt_dh;
        ui::focusAndSelect(phone);
        QTest::keyClicks(phone, QStringLiteral("0571"));
        for (const QChar c : QStringLiteral("a- (+")) {
            phone->setCursorPosition(phone->text().size());
            QTest::keyClicks(phone, QString(c));
            QCOMPARE(phone->text(), QStringLiteral("0571"));
            // The refused key leaves the whole text selected for retyping.
            QVERIFY(hasFocusWithAllSelected(phone));
        }
        QCOMPARE(w.messages.texts().size(), 5);
        for (const QString &text : w.messages.texts())
            QCOMPARE(text, QStringLiteral("对不起，输入非法！只能输入数字！"));

        // Copy, cut and paste are refused there too.
        QGuiApplication::clipboard()->setText(QStringLiteral("999"));
        w.messages.clear();
        phone->setCursorPosition(phone->text().size());
        QTest::keyClick(phone, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(phone, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(phone->text(), QStringLiteral("0571"));
        QCOMPARE(w.messages.texts().size(), 2);
        // Backspace still edits.
        phone->setCursorPosition(phone->text().size());
        QTest::keyClick(phone, Qt::Key_Backspace);
        QCOMPARE(phone->text(), QStringLiteral("057"));
        // The other edits take anything.
        w.messages.clear();
        QTest::keyClicks(w.sys->edt_dz, QStringLiteral("No. 5-(A)"));
        QCOMPARE(w.sys->edt_dz->text(), QStringLiteral("No. 5-(A)"));
        QVERIFY(w.messages.messages().isEmpty());
    }

    void enterMovesOnAndSavesFromTheTitle()
    {
        Window w;
        QVERIFY(w.open());
        QLineEdit *chain[] = {w.sys->edt_dw, w.sys->edt_dz, w.sys->edt_lxr, w.sys->edt_dh,
                              w.sys->edt_bt};
        const QString texts[] = {QStringLiteral("林海木业"), QStringLiteral("江边路"),
                                 QStringLiteral("王五"), QStringLiteral("13800"),
                                 QStringLiteral("木材检尺码单")};
        ui::focusAndSelect(chain[0]);
        for (int i = 0; i < 4; ++i) {
            test::typeText(chain[i], texts[i]);
            pressEnter(chain[i]);
            QVERIFY2(hasFocusWithAllSelected(chain[i + 1]), qPrintable(chain[i + 1]->objectName()));
        }
        test::typeText(chain[4], texts[4]);
        w.sys->chk1->setChecked(true);
        pressEnter(chain[4]);
        QVERIFY(w.messages.messages().isEmpty());
        QVERIFY(w.sys->pnl2->isVisible());

        // The editor reads the title and the switch through its own
        // connection the next time it is shown.
        QSqlDatabase editor = w.database.openAnother(data::connections::editor);
        QSqlQuery q(editor);
        QVERIFY(q.exec(QStringLiteral("SELECT \"报表标题\", \"启用单价模式\", \"联系电话\" FROM \"系统表\" "
                                      "WHERE \"编号\" = 1")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), texts[4]);
        QCOMPARE(q.value(1).toString(), QStringLiteral("真"));
        QCOMPARE(q.value(2).toString(), texts[3]);
        q.finish();

        // Switching off is stored as "假".
        w.sys->chk1->setChecked(false);
        w.sys->btn_xg->click();
        QVERIFY(q.exec(QStringLiteral("SELECT \"启用单价模式\" FROM \"系统表\" WHERE \"编号\" = 1")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("假"));
    }

    void theTwoPriceViews()
    {
        Window w;
        QVERIFY(w.addPrice(kindText("锯材"), 4, 20, 5, 1200));
        QVERIFY(w.addPrice(kindText("原木"), 4, 22, QVariant(), 800));
        QVERIFY(w.addPrice(kindText("锯材"), 6, 30, 4, 1500));
        QVERIFY(w.open());
        PriceGroup *p = w.price;
        auto checkView = [&](bool sawn) {
            QCOMPARE(p->rb1->isChecked(), sawn);
            QCOMPARE(p->rb2->isChecked(), !sawn);
            QCOMPARE(p->grp1->title(), sawn ? QStringLiteral("请依次输入长(M)、宽(CM)、高(CM)、单价(元)")
                                            : QStringLiteral("请依次输入长(M)、径(CM)、单价(元)"));
            QCOMPARE(p->edt_g->isVisible(), sawn);
            QCOMPARE(p->edt_y->x(), sawn ? 296 : 200);
            QCOMPARE(p->model()->headerData(2, Qt::Horizontal).toString(),
                     sawn ? QStringLiteral("宽(CM)") : QStringLiteral("径(CM)"));
            QCOMPARE(p->dbg1->isColumnHidden(3), !sawn);
            QCOMPARE(p->edt_c->text(), QStringLiteral("长（M）"));
            QCOMPARE(p->edt_k->text(), sawn ? QStringLiteral("宽（CM）") : QStringLiteral("直径（CM）"));
            QCOMPARE(p->edt_y->text(), QStringLiteral("单价（元）"));
            for (QLineEdit *edit : {p->edt_c, p->edt_k, p->edt_g, p->edt_y})
                QCOMPARE(ui::textColour(edit), ui::promptColour);
            QCOMPARE(p->btn_bc->text(), QStringLiteral("保存"));
            QCOMPARE(test::modelRows(p->model()),
                     sawn ? (QStringList{"锯材|4|20|5|1200", "锯材|6|30|4|1500"})
                          : (QStringList{"原木|4|22||800"}));
        };
        checkView(true);
        QTest::mouseClick(p->rb2, Qt::LeftButton);
        checkView(false);
        QTest::mouseClick(p->rb1, Qt::LeftButton);
        checkView(true);
        // Column widths survive the re-listing.
        const int widths[] = {60, 100, 100, 100, 100};
        for (int column = 0; column < 5; ++column)
            QCOMPARE(p->dbg1->columnWidth(column), widths[column]);
    }

    void clickEmptiesAndKeysAreFiltered()
    {
        Window w;
        QVERIFY(w.open());
        PriceGroup *p = w.price;
        for (QLineEdit *edit : {p->edt_c, p->edt_k, p->edt_g, p->edt_y}) {
            QTest::mouseClick(edit, Qt::LeftButton);
            QCOMPARE(edit->text(), QString());
            QVERIFY(ui::textColour(edit) != ui::promptColour);
        }
        QTest::keyClicks(p->edt_c, QStringLiteral("4.5"));
        QTest::keyClicks(p->edt_k, QStringLiteral("2."));
        QTest::keyClicks(p->edt_y, QStringLiteral("1-"));
        QCOMPARE(p->edt_c->text(), QStringLiteral("4.5"));
        QCOMPARE(p->edt_k->text(), QStringLiteral("2"));
        QCOMPARE(p->edt_y->text(), QStringLiteral("1"));
        QCOMPARE(w.messages.texts(), (QStringList{QStringLiteral("对不起，输入非法！只能输入数字！"),
                                                  QStringLiteral("对不起，输入非法！只能输入数字！")}));
        QVERIFY(hasFocusWithAllSelected(p->edt_y));
    }

    void addingThroughTheKeyboard()
    {
        Window w;
        QVERIFY(w.open());
        PriceGroup *p = w.price;
        // Sawn timber: length, width, height, price, Enter saves.
        QTest::mouseClick(p->edt_c, Qt::LeftButton);
        QTest::keyClicks(p->edt_c, QStringLiteral("4"));
        pressEnter(p->edt_c);
        QVERIFY(hasFocusWithAllSelected(p->edt_k));
        QTest::keyClicks(p->edt_k, QStringLiteral("20"));
        pressEnter(p->edt_k);
        QVERIFY(hasFocusWithAllSelected(p->edt_g));
        QTest::keyClicks(p->edt_g, QStringLiteral("5"));
        pressEnter(p->edt_g);
        QVERIFY(hasFocusWithAllSelected(p->edt_y));
        QTest::keyClicks(p->edt_y, QStringLiteral("1200"));
        pressEnter(p->edt_y);
        QVERIFY(w.messages.messages().isEmpty());
        QCOMPARE(w.priceRows(), QStringList{"锯材|4|20|5|1200"});
        QCOMPARE(p->pnl1->text(), QStringLiteral("恭喜！添加单价成功！"));
        QVERIFY(p->pnl1->isVisible());
        QCOMPARE(p->edt_c->text(), QStringLiteral("长（M）"));
        QVERIFY(hasFocusWithAllSelected(p->edt_c));
        QCOMPARE(test::modelRows(p->model()), QStringList{"锯材|4|20|5|1200"});
        QTRY_VERIFY_WITH_TIMEOUT(!p->pnl1->isVisible(), 2000);

        // Logs: the diameter's Enter goes straight to the price; the hidden
        // height edit is neither checked nor stored.
        QTest::mouseClick(p->rb2, Qt::LeftButton);
        ui::focusAndSelect(p->edt_c);
        QTest::keyClicks(p->edt_c, QStringLiteral("4"));
        pressEnter(p->edt_c);
        QTest::keyClicks(p->edt_k, QStringLiteral("20"));
        pressEnter(p->edt_k);
        QVERIFY(hasFocusWithAllSelected(p->edt_y));
        QTest::keyClicks(p->edt_y, QStringLiteral("800"));
        pressEnter(p->edt_y);
        QVERIFY(w.messages.messages().isEmpty());
        QCOMPARE(w.priceRows(), (QStringList{"锯材|4|20|5|1200", "原木|4|20|-|800"}));
        QCOMPARE(test::modelRows(p->model()), QStringList{"原木|4|20||800"});
    }

    void promptsAndEmptyEditsAreUnfilled()
    {
        Window w;
        QVERIFY(w.open());
        PriceGroup *p = w.price;
        p->edt_c->setText(QStringLiteral("4"));
        p->edt_k->setText(QStringLiteral("20"));
        p->edt_y->setText(QStringLiteral("1200")); // the height still shows its prompt
        p->btn_bc->click();
        QCOMPARE(w.messages.texts(), QStringList{QStringLiteral("请填写必填项！")});
        QVERIFY(ui::isMarkedRed(p->edt_g));
        QVERIFY(hasFocusWithAllSelected(p->edt_g));
        QVERIFY(w.priceRows().isEmpty());

        QTest::mouseClick(p->rb2, Qt::LeftButton); // diameter prompt now
        p->edt_c->setText(QStringLiteral("4"));
        p->edt_y->setText(QStringLiteral("800"));
        w.messages.clear();
        p->btn_bc->click();
        QCOMPARE(w.messages.texts(), QStringList{QStringLiteral("请填写必填项！")});
        QVERIFY(ui::isMarkedRed(p->edt_k));
        p->edt_k->setText(QString());
        w.messages.clear();
        p->btn_bc->click();
        QVERIFY(ui::isMarkedRed(p->edt_k));
        QVERIFY(w.priceRows().isEmpty());
    }

    void duplicateLeadsToModify()
    {
        Window w;
        QVERIFY(w.addPrice(kindText("锯材"), 4, 20, 5, 1200));
        QVERIFY(w.addPrice(kindText("锯材"), 4, 20, 6, 1300));
        QVERIFY(w.addPrice(kindText("锯材"), 6, 20, 5, 1500));
        QVERIFY(w.open());
        PriceGroup *p = w.price;
        const QStringList stored = w.priceRows();

        p->edt_c->setText(QStringLiteral("4.0"));
        p->edt_k->setText(QStringLiteral("20"));
        p->edt_g->setText(QStringLiteral("5"));
        p->edt_y->setText(QStringLiteral("999"));
        p->btn_bc->click();
        QCOMPARE(p->pnl1->text(), QStringLiteral("记录重复，请点击修改!"));
        QVERIFY(p->pnl1->isVisible());
        QCOMPARE(w.priceRows(), stored);
        QCOMPARE(test::modelRows(p->model()), QStringList{"锯材|4|20|5|1200"});
        QCOMPARE(p->edt_y->text(), QStringLiteral("999"));
        QCOMPARE(p->btn_bc->text(), QStringLiteral("保存"));

        clickRow(p->dbg1, 0);
        QCOMPARE(p->btn_bc->text(), QStringLiteral("修改"));
        QCOMPARE(p->edt_c->text(), QStringLiteral("4"));
        QCOMPARE(p->edt_k->text(), QStringLiteral("20"));
        QCOMPARE(p->edt_g->text(), QStringLiteral("5"));
        QCOMPARE(p->edt_y->text(), QStringLiteral("1200"));
        QTest::mouseClick(p->edt_y, Qt::LeftButton);
        QCOMPARE(p->edt_y->text(), QString());
        QTest::keyClicks(p->edt_y, QStringLiteral("1250"));
        pressEnter(p->edt_y);
        QVERIFY(w.messages.messages().isEmpty());
        QCOMPARE(w.priceRows(), (QStringList{"锯材|4|20|5|1250", "锯材|4|20|6|1300", "锯材|6|20|5|1500"}));
        QCOMPARE(p->pnl1->text(), QStringLiteral("修改成功!"));
        QCOMPARE(p->btn_bc->text(), QStringLiteral("保存"));
        QCOMPARE(p->edt_c->text(), QStringLiteral("长（M）"));
        QCOMPARE(p->model()->rowCount(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(!p->pnl1->isVisible(), 2000);
        QVERIFY(!p->tmr1->isActive());
    }

    void modifyWritesOnlyTheLoadedEntry()
    {
        Window w;
        QVERIFY(w.addPrice(kindText("锯材"), 4, 20, 5, 1200));
        QVERIFY(w.addPrice(kindText("锯材"), 6, 20, 5, 1500));
        QVERIFY(w.addPrice(kindText("锯材"), 8, 20, 5, 1800));
        QVERIFY(w.addPrice(kindText("原木"), 4, 20, QVariant(), 800));
        QVERIFY(w.open());
        PriceGroup *p = w.price;
        clickRow(p->dbg1, 0);
        // The current row moves by keyboard; nothing is loaded by that.
        p->dbg1->setFocus();
        QTest::keyClick(p->dbg1, Qt::Key_Down);
        QTest::keyClick(p->dbg1, Qt::Key_Down);
        QCOMPARE(p->dbg1->currentIndex().row(), 2);
        p->edt_y->setText(QStringLiteral("777"));
        p->btn_bc->click();
        QCOMPARE(w.priceRows(), (QStringList{"锯材|4|20|5|777", "锯材|6|20|5|1500", "锯材|8|20|5|1800",
                                             "原木|4|20|-|800"}));

        // A log entry keeps its empty height through a modify.
        QTest::mouseClick(p->rb2, Qt::LeftButton);
        clickRow(p->dbg1, 0);
        QCOMPARE(p->edt_g->text(), QString());
        p->edt_k->setText(QStringLiteral("24"));
        p->btn_bc->click();
        QCOMPARE(w.priceRows().last(), QStringLiteral("原木|4|24|-|800"));

        // A view change returns to add mode: the next save adds.
        clickRow(p->dbg1, 0);
        QCOMPARE(p->btn_bc->text(), QStringLiteral("修改"));
        QTest::mouseClick(p->rb1, Qt::LeftButton);
        QVERIFY(!p->inModifyMode());
        QCOMPARE(p->btn_bc->text(), QStringLiteral("保存"));
    }

    void deletingEntries()
    {
        Window w;
        QVERIFY(w.addPrice(kindText("锯材"), 4, 20, 5, 1200));
        QVERIFY(w.addPrice(kindText("锯材"), 6, 20, 5, 1500));
        QVERIFY(w.addPrice(kindText("锯材"), 8, 20, 5, 1800));
        QVERIFY(w.open());
        PriceGroup *p = w.price;
        clickRow(p->dbg1, 1);
        QCOMPARE(p->btn_bc->text(), QStringLiteral("修改"));

        w.messages.answerNext(false);
        p->N1->trigger();
        QCOMPARE(w.messages.texts(), QStringList{QStringLiteral("确定要删除吗?")});
        QCOMPARE(w.messages.messages().first().kind, ui::MessageKind::Question);
        QCOMPARE(w.priceRows().size(), 3);

        w.messages.clear();
        p->N1->trigger();
        QCOMPARE(w.priceRows(), (QStringList{"锯材|4|20|5|1200", "锯材|8|20|5|1800"}));
        QCOMPARE(p->pnl1->text(), QStringLiteral("删除成功!"));
        QCOMPARE(test::modelRows(p->model()), (QStringList{"锯材|4|20|5|1200", "锯材|8|20|5|1800"}));
        // Back in add mode; the edits are untouched.
        QCOMPARE(p->btn_bc->text(), QStringLiteral("保存"));
        QCOMPARE(p->edt_c->text(), QStringLiteral("6"));
        p->btn_bc->click();
        QCOMPARE(w.priceRows().size(), 3); // added again, not written into another row

        // The grid's own Ctrl+Delete asks too, and shows no panel.
        QTRY_VERIFY_WITH_TIMEOUT(!p->pnl1->isVisible(), 2000);
        w.messages.clear();
        p->dbg1->setFocus();
        QTest::keyClick(p->dbg1, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(w.messages.texts(), QStringList{QStringLiteral("确定要删除吗?")});
        QCOMPARE(w.priceRows().size(), 2);
        QVERIFY(!p->pnl1->isVisible());

        // Nothing to delete: said plainly, no question.
        QTest::mouseClick(p->rb2, Qt::LeftButton);
        w.messages.clear();
        p->N1->trigger();
        QCOMPARE(w.messages.messages().size(), 1);
        QCOMPARE(w.messages.messages().first().kind, ui::MessageKind::Information);
        QCOMPARE(w.priceRows().size(), 2);
    }

    // The refusal itself is PriceEditing's (test_price_editing); here the
    // text reaches it past the keyboard filter and its edit is marked.
    void refusedTextIsMarkedRed()
    {
        Window w;
        QVERIFY(w.open());
        PriceGroup *p = w.price;
        for (QLineEdit *edit : {p->edt_k, p->edt_g, p->edt_y})
            edit->setText(QStringLiteral("7"));
        QTest::mouseClick(p->edt_c, Qt::LeftButton);
        QTest::keyClicks(p->edt_c, QStringLiteral("1..2"));
        QCOMPARE(p->edt_c->text(), QStringLiteral("1..2"));
        p->btn_bc->click();
        QCOMPARE(w.messages.messages().size(), 1);
        QVERIFY(w.messages.lastText().contains(QStringLiteral("1..2")));
        QVERIFY(ui::isMarkedRed(p->edt_c));
        QVERIFY(hasFocusWithAllSelected(p->edt_c));
        QVERIFY(w.priceRows().isEmpty());
    }

    void closingResetsThePriceGroup()
    {
        Window w;
        QVERIFY(w.addPrice(kindText("锯材"), 4, 20, 5, 1200));
        QVERIFY(w.open());
        w.form->hide();
        PriceGroup *p = w.price;
        QTest::mouseClick(p->rb2, Qt::LeftButton);
        w.sys->edt_dw->setText(QStringLiteral("未保存"));
        w.sys->chk1->setChecked(true);

        test::ModalScript closer({[&](QWidget *modal) {
            if (modal != w.form.get())
                return false;
            w.form->reject();
            return true;
        }});
        w.form->showModal();
        QVERIFY2(closer.finished(), qPrintable(closer.failure()));
        QVERIFY(p->rb1->isChecked());
        QCOMPARE(p->kind(), PriceKind::Sawn);
        QCOMPARE(p->btn_bc->text(), QStringLiteral("保存"));
        QCOMPARE(p->grp1->title(), QStringLiteral("请依次输入长(M)、宽(CM)、高(CM)、单价(元)"));
        QVERIFY(p->edt_g->isVisibleTo(w.form.get()));
        QCOMPARE(p->model()->rowCount(), 1);
        // Unsaved system texts stay for the next opening, unwritten.
        QCOMPARE(w.sys->edt_dw->text(), QStringLiteral("未保存"));
        QVERIFY(w.sys->chk1->isChecked());
        QCOMPARE(w.systemValue(QStringLiteral("启用单价模式")), QStringLiteral("假"));
    }
};

QTEST_MAIN(SettingsWindowTest)
#include "tst_settings_window.moc"
