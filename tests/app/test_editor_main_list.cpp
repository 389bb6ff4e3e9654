// What the editor stores shows in the main list at once: a saved new order
// re-queries the list with all orders, a reviewed order's rewritten header
// shows in the list's current row.
#include "TestSupport.h"
#include "app/OrderCommands.h"
#include "app/OrderListModel.h"
#include "app/TForm1.h"
#include "data/Names.h"
#include "editor/TForm3.h"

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

    std::unique_ptr<test::TempDatabase> m_db;
    std::unique_ptr<test::MessageRecorder> m_messages;
    std::unique_ptr<app::TForm1> m_main;
    editor::TForm3 *m_editor = nullptr;
    std::unique_ptr<app::OrderCommands> m_commands;
};

void TestEditorMainList::init()
{
    m_db = std::make_unique<test::TempDatabase>();
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    QVERIFY(m_db->openAnother(data::connections::editor).isOpen());
    m_messages = std::make_unique<test::MessageRecorder>();
    QVERIFY(m_db->addOrder(data::names::logOrder, "YM20261201000000001", QStringLiteral("甲木业")));
    QVERIFY(m_db->addOrder(data::names::sawnOrder, "JC20261201000000002", QStringLiteral("乙木业")));
    QVERIFY(m_db->exec("INSERT INTO [详单表] ([材种], [订单编号], [长], [径], [高], [根], [材积], [单价], "
                       "[价值]) VALUES ('樟子松', 'JC20261201000000002', 4, 20, 5, 10, 0.4, 1000, 400)"));
    m_main = std::make_unique<app::TForm1>(m_db->db());
    m_main->FormCreate();
    m_editor = new editor::TForm3(QSqlDatabase::database(data::connections::editor), m_main.get());
    m_commands = std::make_unique<app::OrderCommands>(m_main.get(), m_editor);
}

void TestEditorMainList::cleanup()
{
    m_commands.reset();
    m_main.reset();
    m_editor = nullptr;
    m_messages.reset();
    m_db.reset();
}

QString TestEditorMainList::listValue(int row, const QString &column) const
{
    return m_main->listModel()->record(row).value(column).toString();
}

void TestEditorMainList::savedOrderShowsWithAllOrders()
{
    // The list shows a search that matches nothing.
    m_main->edit1->setText(QStringLiteral("无此客户"));
    m_main->btn_s->click();
    QCOMPARE(m_main->listModel()->rowCount(), 0);

    const QString number = QStringLiteral("YM20261212093000000");
    m_editor->setupNewLogOrder(number, QDateTime(QDate(2026, 12, 12), QTime(9, 30)));
    m_editor->edt_cz->setText(QStringLiteral("樟子松"));
    m_editor->edt_kh->setText(QStringLiteral("丙木业"));
    m_editor->edt_jsr->setText(QStringLiteral("王五"));
    m_editor->edt_c->setText("4");
    m_editor->edt_k->setText("20");
    m_editor->edt_gs->setText("3");
    m_editor->edt_y->setText("1200");
    m_editor->btn_js->click();
    m_editor->btn_bc->click();
    QCOMPARE(m_messages->lastText(), editor::TForm3::addedText);

    QCOMPARE(m_main->listModel()->rowCount(), 3);
    QCOMPARE(listValue(2, data::names::orderNumber), number);
    QCOMPARE(listValue(2, data::names::totalVolume), QStringLiteral("0.4806"));
    QCOMPARE(listValue(2, data::names::totalValue), QStringLiteral("576.72"));
}

void TestEditorMainList::rewrittenHeaderShowsInCurrentRow()
{
    // A search showing both orders; the second is current.
    m_main->edit1->setText(QStringLiteral("木业"));
    m_main->btn_s->click();
    QCOMPARE(m_main->listModel()->rowCount(), 2);
    m_main->dbg1->setCurrentIndex(m_main->listModel()->index(1, 2));

    m_editor->setupReviewSawnOrder({QStringLiteral("JC20261201000000002"), QDate(2026, 12, 1),
                                    QStringLiteral("乙木业"), QStringLiteral("张三"),
                                    QStringLiteral("樟子松")});
    m_editor->edt_kh->setText(QStringLiteral("乙木业新"));
    m_editor->edt_c->setText("4");
    m_editor->edt_k->setText("20");
    m_editor->edt_g->setText("5");
    m_editor->edt_gs->setText("20");
    m_editor->edt_y->setText("1000");
    // Enter in the price box changes the order (the first line, none was
    // clicked) even while the button is still disabled.
    QVERIFY(!m_editor->btn_bc->isEnabled());
    QTest::keyClick(m_editor->edt_y, Qt::Key_Return);
    QCOMPARE(m_messages->texts(), QStringList());

    QCOMPARE(m_main->listModel()->rowCount(), 2); // still the search
    QCOMPARE(m_main->dbg1->currentIndex().row(), 1);
    QCOMPARE(listValue(1, data::names::customer), QStringLiteral("乙木业新"));
    QCOMPARE(listValue(1, data::names::totalPieces), QStringLiteral("20"));
    QCOMPARE(listValue(1, data::names::totalVolume), QStringLiteral("0.8"));
    QCOMPARE(listValue(1, data::names::totalValue), QStringLiteral("800"));
    QCOMPARE(listValue(0, data::names::customer), QStringLiteral("甲木业"));
}

QTEST_MAIN(TestEditorMainList)
#include "test_editor_main_list.moc"
