// What the editor stores shows in the main list at once: a saved new order
// re-queries the list with all orders, a reviewed order's rewritten header
// shows in the list's current row.
#include "AppWindowFixture.h"
#include "app/OrderCommands.h"
#include "app/OrderListModel.h"
#include "app/TForm1.h"
#include "data/Names.h"
#include "editor/window/TForm3.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using namespace tesvane;

class TestEditorMainList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void savedOrderShowsWithAllOrders();
    void rewrittenHeaderShowsInCurrentRow();

private:
    QString listValue(int row, const QString &column) const;

    test::AppWindowFixture f;
};

void TestEditorMainList::init()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QVERIFY(f.db().addOrder(data::names::logOrder, "YM20261201000000001", QStringLiteral("甲木业")));
    QVERIFY(f.db().addOrder(data::names::sawnOrder, "JC20261201000000002", QStringLiteral("乙木业")));
    QVERIFY(f.db().exec("INSERT INTO [详单表] ([材种], [订单编号], [长], [径], [高], [根], [材积], [单价], "
                       "[价值]) VALUES ('樟子松', 'JC20261201000000002', 4, 20, 5, 10, 0.4, 1000, 400)"));
    QVERIFY(f.makeWindows(false));
}

void TestEditorMainList::cleanup()
{
    f.close();
}

QString TestEditorMainList::listValue(int row, const QString &column) const
{
    return f.main()->listModel()->record(row).value(column).toString();
}

void TestEditorMainList::savedOrderShowsWithAllOrders()
{
    // The list shows a search that matches nothing.
    f.main()->edit1->setText(QStringLiteral("无此客户"));
    f.main()->btn_s->click();
    QCOMPARE(f.main()->listModel()->rowCount(), 0);

    const QString number = QStringLiteral("YM20261212093000000");
    f.editorWindow()->setupNewLogOrder(number, QDateTime(QDate(2026, 12, 12), QTime(9, 30)));
    f.editorWindow()->edt_cz->setText(QStringLiteral("樟子松"));
    f.editorWindow()->edt_kh->setText(QStringLiteral("丙木业"));
    f.editorWindow()->edt_jsr->setText(QStringLiteral("王五"));
    f.editorWindow()->edt_c->setText("4");
    f.editorWindow()->edt_k->setText("20");
    f.editorWindow()->edt_gs->setText("3");
    f.editorWindow()->edt_y->setText("1200");
    f.editorWindow()->btn_js->click();
    f.editorWindow()->btn_bc->click();
    QCOMPARE(f.messages().lastText(), editor::TForm3::addedText);

    QCOMPARE(f.main()->listModel()->rowCount(), 3);
    QCOMPARE(listValue(2, data::names::orderNumber), number);
    QCOMPARE(listValue(2, data::names::totalVolume), QStringLiteral("0.4806"));
    QCOMPARE(listValue(2, data::names::totalValue), QStringLiteral("576.72"));
}

void TestEditorMainList::rewrittenHeaderShowsInCurrentRow()
{
    // A search showing both orders; the second is current.
    f.main()->edit1->setText(QStringLiteral("木业"));
    f.main()->btn_s->click();
    QCOMPARE(f.main()->listModel()->rowCount(), 2);
    f.main()->dbg1->setCurrentIndex(f.main()->listModel()->index(1, 2));

    f.editorWindow()->setupReviewSawnOrder({QStringLiteral("JC20261201000000002"), QDate(2026, 12, 1),
                                    QStringLiteral("乙木业"), QStringLiteral("张三"),
                                    QStringLiteral("樟子松")});
    f.editorWindow()->edt_kh->setText(QStringLiteral("乙木业新"));
    f.editorWindow()->edt_c->setText("4");
    f.editorWindow()->edt_k->setText("20");
    f.editorWindow()->edt_g->setText("5");
    f.editorWindow()->edt_gs->setText("20");
    f.editorWindow()->edt_y->setText("1000");
    // Enter in the price box changes the order (the first line, none was
    // clicked) even while the button is still disabled.
    QVERIFY(!f.editorWindow()->btn_bc->isEnabled());
    QTest::keyClick(f.editorWindow()->edt_y, Qt::Key_Return);
    QCOMPARE(f.messages().texts(), QStringList());

    QCOMPARE(f.main()->listModel()->rowCount(), 2); // still the search
    QCOMPARE(f.main()->dbg1->currentIndex().row(), 1);
    QCOMPARE(listValue(1, data::names::customer), QStringLiteral("乙木业新"));
    QCOMPARE(listValue(1, data::names::totalPieces), QStringLiteral("20"));
    QCOMPARE(listValue(1, data::names::totalVolume), QStringLiteral("0.8"));
    QCOMPARE(listValue(1, data::names::totalValue), QStringLiteral("800"));
    QCOMPARE(listValue(0, data::names::customer), QStringLiteral("甲木业"));
}

QTEST_MAIN(TestEditorMainList)
#include "test_editor_main_list.moc"
