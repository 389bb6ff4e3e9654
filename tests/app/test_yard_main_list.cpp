// Lines from phones reach the desk: the main list shows them without losing
// its search or selection, and an editor with the order open keeps them.
#include "AppWindowFixture.h"
#include "app/OrderListModel.h"
#include "app/YardCommand.h"
#include "data/Names.h"
#include "data/YardDeviceTable.h"
#include "editor/LineSetModel.h"
#include "editor/OrderEditing.h"
#include "editor/window/TForm3.h"
#include "yard/window/YardWindow.h"
#include "yard/YardService.h"

#include <QAction>
#include <QJsonArray>
#include <QMenu>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using namespace tesvane;

class TestYardMainList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listShowsPhoneLinesKeepingSearchAndSelection();
    void openEditorKeepsPhoneLines();

private:
    // A phone working on the database through a connection of its own, as
    // another process's server does.
    void sendLine(const QString &order, const QString &id, const char *length, const char *diameter,
                  int pieces);
    QString startTally(const QString &id, const QString &customer);
    QString listValue(int row, const QString &column) const;

    test::AppWindowFixture f;
    std::unique_ptr<yard::YardService> m_phone;
    data::DeviceRow m_device;
};

void TestYardMainList::init()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QVERIFY(f.db().addOrder(data::names::logOrder, "YM20261201000000001", QStringLiteral("林场甲")));
    QVERIFY(f.db().addOrder(data::names::logOrder, "YM20261201000000002", QStringLiteral("林场乙")));
    QVERIFY(f.db().addOrder(data::names::logOrder, "YM20261201000000003", QStringLiteral("木业丙")));
    QVERIFY(f.makeWindows(false));
    QSqlDatabase phoneDb = f.db().openAnother(QStringLiteral("yard.phone"));
    QString error;
    QVERIFY2(data::YardDeviceTable(phoneDb).insert(QStringLiteral("场地手机"), QStringLiteral("hash"),
                                                   QStringLiteral("2026-12-13T00:00:00Z"), &m_device.id, &error),
             qPrintable(error));
    m_phone = std::make_unique<yard::YardService>(phoneDb);
}

void TestYardMainList::cleanup()
{
    m_phone.reset();
    f.close();
}

void TestYardMainList::sendLine(const QString &order, const QString &id, const char *length,
                                const char *diameter, int pieces)
{
    const QJsonObject body{{QStringLiteral("lines"),
                            QJsonArray{QJsonObject{{QStringLiteral("id"), id},
                                                   {QStringLiteral("length"), QLatin1String(length)},
                                                   {QStringLiteral("diameter"), QLatin1String(diameter)},
                                                   {QStringLiteral("pieces"), pieces}}}}};
    const yard::YardReply reply = m_phone->addLines(m_device, order, QJsonDocument(body).toJson());
    QVERIFY2(reply.status == 200, qPrintable(reply.body.value(QStringLiteral("error")).toString()));
}

QString TestYardMainList::startTally(const QString &id, const QString &customer)
{
    const QJsonObject body{{QStringLiteral("id"), id},
                           {QStringLiteral("customer"), customer},
                           {QStringLiteral("species"), QStringLiteral("樟子松")},
                           {QStringLiteral("date"), QStringLiteral("2026-12-13")},
                           {QStringLiteral("handler"), QStringLiteral("场地手机")}};
    return m_phone->startTally(m_device, QJsonDocument(body).toJson()).body.value(QStringLiteral("order")).toString();
}

QString TestYardMainList::listValue(int row, const QString &column) const
{
    return f.main()->listModel()->record(row).value(column).toString();
}

void TestYardMainList::listShowsPhoneLinesKeepingSearchAndSelection()
{
    app::YardCommand yard(f.main(), data::DatabaseOptions{});
    f.main()->edit1->setText(QStringLiteral("林场"));
    f.main()->btn_s->click();
    QCOMPARE(f.main()->listModel()->rowCount(), 2);
    int kept = -1;
    for (int row = 0; row < 2; ++row) {
        if (listValue(row, data::names::orderNumber) == QLatin1String("YM20261201000000002"))
            kept = row;
    }
    QVERIFY(kept >= 0);
    f.main()->dbg1->setCurrentIndex(f.main()->listModel()->index(kept, 2));

    // A new phone tally that the search finds, and lines into the selected
    // order.
    QVERIFY(!startTally(QStringLiteral("t1"), QStringLiteral("林场丁")).isEmpty());
    sendLine(QStringLiteral("YM20261201000000002"), QStringLiteral("a"), "4", "20", 3);

    QTRY_COMPARE_WITH_TIMEOUT(f.main()->listModel()->rowCount(), 3, 2000);
    const int current = f.main()->dbg1->currentIndex().row();
    QCOMPARE(listValue(current, data::names::orderNumber), QStringLiteral("YM20261201000000002"));
    QTRY_COMPARE_WITH_TIMEOUT(listValue(f.main()->dbg1->currentIndex().row(), data::names::totalVolume),
                              QStringLiteral("0.4806"), 2000);
    QCOMPARE(f.main()->edit1->text(), QStringLiteral("林场"));

    // 工具 → 手机检尺… opens the window.
    QAction *item = f.main()->mnuTools->findChild<QAction *>(QStringLiteral("mnuYard"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("手机检尺…"));
    item->trigger();
    QVERIFY(yard.window() && yard.window()->isVisible());
    QCOMPARE(yard.window()->windowTitle(), QStringLiteral("手机检尺"));
}

void TestYardMainList::openEditorKeepsPhoneLines()
{
    const QString order = startTally(QStringLiteral("t2"), QStringLiteral("林场戊"));
    sendLine(order, QStringLiteral("a"), "4", "20", 3);
    editor::TForm3 *editorWindow = f.editorWindow();
    editorWindow->setupReviewLogOrder({order, QDate(2026, 12, 13), QStringLiteral("林场戊"),
                                       QStringLiteral("场地手机"), QStringLiteral("樟子松")});
    QCOMPARE(editorWindow->lineSet()->lineCount(), 1);

    // The phone goes on while the desk changes the first line.
    sendLine(order, QStringLiteral("b"), "10", "14", 2);
    editorWindow->edt_c->setText("4");
    editorWindow->edt_k->setText("10");
    editorWindow->edt_gs->setText("5");
    editorWindow->edt_y->setText("0");
    QTest::keyClick(editorWindow->edt_y, Qt::Key_Return);

    // Both lines are there and counted: 5 × 0.0452 and 2 × 0.3011.
    QCOMPARE(f.messages().lastText(), editor::OrderEditing::phoneLinesReadText.arg(1));
    QCOMPARE(editorWindow->lineSet()->lineCount(), 2);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM [详单表] WHERE [订单编号] = ?"), {order}).toInt(), 2);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT [根数] FROM [码单表] WHERE [检尺码单号] = ?"), {order}).toInt(), 7);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT [材积] FROM [码单表] WHERE [检尺码单号] = ?"), {order}).toDouble(),
             0.8282);
}

QTEST_MAIN(TestYardMainList)
#include "test_yard_main_list.moc"
