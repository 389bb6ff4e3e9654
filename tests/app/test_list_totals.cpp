// The main window's status bar: how many orders the list shows and what
// they add up to, after start, a search and 全部, and after the editor saved.
#include "AppWindowFixture.h"
#include "data/Names.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tesvane;

class TestListTotals : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { f.close(); }

    void totalsFollowTheList_data();
    void totalsFollowTheList();
    void savedOrderCounts();

private:
    bool addOrder(const QString &number, const QString &customer, int pieces, double volume,
                  double value);
    test::AppWindowFixture f;
};

bool TestListTotals::addOrder(const QString &number, const QString &customer, int pieces,
                              double volume, double value)
{
    return f.db().exec(
        "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [检尺日期], [经手人], "
        "[材种], [根数], [材积], [价值]) VALUES ('原木订单', ?, ?, '2026-12-01', '张三', '樟子松', ?, ?, ?)",
        {number, customer, pieces, volume, value});
}

void TestListTotals::init()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    // 0.1 + 0.2 and four-decimal volumes: sums a float total gets wrong.
    QVERIFY(addOrder("YM20261201080000001", "甲木业", 10, 1.2345, 1234.5));
    QVERIFY(addOrder("YM20261201080000002", "乙木业", 5, 0.1, 0.1));
    QVERIFY(addOrder("YM20261201080000003", "甲木业", 7, 2.0001, 0.2));
    QVERIFY(f.makeWindows());
}

void TestListTotals::totalsFollowTheList_data()
{
    QTest::addColumn<QString>("search"); // empty: 全部
    QTest::addColumn<QString>("expected");
    QTest::newRow("search 甲") << "甲" << "订单 2 个　根数 17　材积 3.2346　价值 1234.7";
    QTest::newRow("search 乙") << " 乙 " << "订单 1 个　根数 5　材积 0.1　价值 0.1";
    QTest::newRow("search by number") << "0000003" << "订单 1 个　根数 7　材积 2.0001　价值 0.2";
    QTest::newRow("nothing found") << "丙" << "订单 0 个　根数 0　材积 0　价值 0";
}

void TestListTotals::totalsFollowTheList()
{
    QFETCH(QString, search);
    QFETCH(QString, expected);
    app::TForm1 &w = *f.main();
    const QString all = QStringLiteral("订单 3 个　根数 22　材积 3.3346　价值 1234.8");
    QCOMPARE(w.statusPanel4->text(), all); // after start
    QVERIFY(w.statusPanel4->isVisible());

    w.edit1->setText(search);
    w.btn_s->click();
    QCOMPARE(w.statusPanel4->text(), expected);
    w.btn_qb->click();
    QCOMPARE(w.statusPanel4->text(), all);
    QCOMPARE(f.messages().texts(), QStringList());
}

void TestListTotals::savedOrderCounts()
{
    // An order changed outside the list (the editor's rewrite) shows once
    // the list is read again.
    QVERIFY(f.db().exec("UPDATE [码单表] SET [根数] = 20, [材积] = 0.5, [价值] = 100 "
                        "WHERE [检尺码单号] = 'YM20261201080000002'"));
    app::TForm1 &w = *f.main();
    w.refreshListKeepingRow();
    QCOMPARE(w.statusPanel4->text(), QStringLiteral("订单 3 个　根数 37　材积 3.7346　价值 1334.7"));
}

QTEST_MAIN(TestListTotals)
#include "test_list_totals.moc"
