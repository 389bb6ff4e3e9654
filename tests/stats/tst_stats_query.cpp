// Statistics, order lists and the customer statement against a real SQLite
// file holding orders whose totals were worked out by hand (StatsFixture.h).
#include "StatsFixture.h"
#include "TestSupport.h"
#include "stats/Statement.h"
#include "stats/StatsQuery.h"
#include "stats/StatsTable.h"
#include "stats/StatsText.h"

#include <QtTest>

using namespace tesvane;
using stats::GroupField;
using stats::StatsFilter;

Q_DECLARE_METATYPE(StatsFilter)

namespace {

const QDate novemberFirst(2026, 11, 1);
const QDate novemberLast(2026, 11, 30);

StatsFilter november(QList<GroupField> groups = {})
{
    StatsFilter filter;
    filter.from = novemberFirst;
    filter.to = novemberLast;
    filter.groups = groups;
    return filter;
}

QString lines(const QStringList &rows)
{
    return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

class StatsQueryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void figures_data();
    void figures();
    void oddStoredValuesAreSummedAsTheEditorSumsThem();
    void groupOrdersAndShares();
    void statementListsTheCustomersOrdersInDateOrder();
    void figuresReadWithThousandsSeparators_data();
    void figuresReadWithThousandsSeparators();

private:
    std::unique_ptr<test::TempDatabase> m_db;
};

void StatsQueryTest::init()
{
    m_db = std::make_unique<test::TempDatabase>();
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    const QString error = test::fillStatsFixture(m_db->db());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void StatsQueryTest::cleanup()
{
    m_db.reset();
}

void StatsQueryTest::figures_data()
{
    QTest::addColumn<StatsFilter>("filter");
    QTest::addColumn<QString>("expected");

    QTest::newRow("november by customer, quotes kept")
        << november({GroupField::Customer})
        << lines({"customer\torders\tpieces\tvolume\tvalue",
                  "张老板\t1\t5\t0.4001\t480.56",
                  "王老板\t1\t5\t0.7066\t780.12",
                  "老李\"木业'\t1\t15\t1.5333\t1800.00",
                  "total\t3\t25\t2.6400\t3060.68"});
    // YM1's 落叶松 line counts as 落叶松, not as its header's 樟子松; the
    // total counts YM1 once although it is in two species groups.
    QTest::newRow("november by species")
        << november({GroupField::Species})
        << lines({"species\torders\tpieces\tvolume\tvalue",
                  "樟子松\t2\t8\t0.8807\t1057.28",
                  "红松\t1\t15\t1.5333\t1800.00",
                  "落叶松\t1\t2\t0.2260\t203.40",
                  "total\t3\t25\t2.6400\t3060.68"});
    QTest::newRow("customer then species")
        << november({GroupField::Customer, GroupField::Species})
        << lines({"customer\tspecies\torders\tpieces\tvolume\tvalue",
                  "张老板\t樟子松\t1\t5\t0.4001\t480.56",
                  "王老板\t樟子松\t1\t3\t0.4806\t576.72",
                  "王老板\t落叶松\t1\t2\t0.2260\t203.40",
                  "老李\"木业'\t红松\t1\t15\t1.5333\t1800.00",
                  "total\t\t3\t25\t2.6400\t3060.68"});
    StatsFilter allDates;
    allDates.groups = {GroupField::Month};
    QTest::newRow("all dates by month: the days just outside November")
        << allDates
        << lines({"month\torders\tpieces\tvolume\tvalue",
                  "2026-10\t1\t7\t0.7000\t700.00",
                  "2026-11\t3\t25\t2.6400\t3060.68",
                  "2026-12\t1\t1\t0.1000\t100.00",
                  "total\t5\t33\t3.4400\t3860.68"});
    QTest::newRow("no grouping: the total alone")
        << november() << lines({"orders\tpieces\tvolume\tvalue", "total\t3\t25\t2.6400\t3060.68"});
    StatsFilter empty;
    empty.from = QDate(2025, 1, 1);
    empty.to = QDate(2025, 1, 31);
    empty.groups = {GroupField::Customer};
    QTest::newRow("empty range")
        << empty << lines({"customer\torders\tpieces\tvolume\tvalue", "total\t0\t0\t0.0000\t0.00"});
    StatsFilter sawn = november({GroupField::Handler});
    sawn.kind = stats::OrderKindFilter::Sawn;
    QTest::newRow("sawn orders by handler")
        << sawn << lines({"handler\torders\tpieces\tvolume\tvalue", "李四\t1\t15\t1.5333\t1800.00",
                          "total\t1\t15\t1.5333\t1800.00"});
    StatsFilter log = november({GroupField::Kind});
    log.kind = stats::OrderKindFilter::Log;
    QTest::newRow("log orders by kind")
        << log << lines({"kind\torders\tpieces\tvolume\tvalue", "原木订单\t2\t10\t1.1067\t1260.68",
                         "total\t2\t10\t1.1067\t1260.68"});
    StatsFilter quoted = november();
    quoted.customer = test::quotedCustomer;
    QTest::newRow("customer with quotes")
        << quoted << lines({"orders\tpieces\tvolume\tvalue", "total\t1\t15\t1.5333\t1800.00"});
    StatsFilter species = november({GroupField::Customer});
    species.species = QStringLiteral("落叶松");
    QTest::newRow("species of the line")
        << species << lines({"customer\torders\tpieces\tvolume\tvalue", "王老板\t1\t2\t0.2260\t203.40",
                             "total\t1\t2\t0.2260\t203.40"});
    StatsFilter openEnd;
    openEnd.from = novemberLast;
    QTest::newRow("from the last day on")
        << openEnd << lines({"orders\tpieces\tvolume\tvalue", "total\t2\t16\t1.6333\t1900.00"});
    StatsFilter like = november();
    like.customer = QStringLiteral("%");
    QTest::newRow("a wildcard is just a character")
        << like << lines({"orders\tpieces\tvolume\tvalue", "total\t0\t0\t0.0000\t0.00"});
}

void StatsQueryTest::figures()
{
    QFETCH(StatsFilter, filter);
    QFETCH(QString, expected);
    stats::StatsResult result;
    QCOMPARE(stats::runStatistics(m_db->db(), filter, &result), QString());
    QCOMPARE(stats::tabSeparated(result, filter.groups), expected);
}

void StatsQueryTest::oddStoredValuesAreSummedAsTheEditorSumsThem()
{
    // SQLite keeps a text that is no number as text; SQL arithmetic would
    // read "1,5" as 1, the editor reads it as 0. Half a ten-thousandth rounds
    // away from zero in the editor.
    QVERIFY(m_db->addOrder(QStringLiteral("原木订单"), QStringLiteral("YM6"), QStringLiteral("赵六"),
                           QStringLiteral("2027-01-05")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO [详单表] ([订单编号], [材种], [根], [材积], [价值]) "
                                      "VALUES ('YM6', '樟子松', 2, '1,5', 1.00005)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO [详单表] ([订单编号], [材种], [根], [材积], [价值]) "
                                      "VALUES ('YM6', '樟子松', 1, 0.5, 1)")));
    StatsFilter filter;
    filter.from = QDate(2027, 1, 1);
    filter.groups = {GroupField::Customer};
    stats::StatsResult result;
    QCOMPARE(stats::runStatistics(m_db->db(), filter, &result), QString());
    QCOMPARE(stats::tabSeparated(result, filter.groups),
             lines({"customer\torders\tpieces\tvolume\tvalue", "赵六\t1\t3\t0.5000\t2.00",
                    "total\t1\t3\t0.5000\t2.00"}));
    QCOMPARE(result.total.value.units(), qint64(20001));
}

void StatsQueryTest::groupOrdersAndShares()
{
    const StatsFilter filter = november({GroupField::Customer, GroupField::Species});
    QList<stats::OrderRow> orders;
    // Both levels: only the covered lines of the order count.
    QCOMPARE(stats::listOrders(m_db->db(), filter, {QStringLiteral("王老板"), QStringLiteral("落叶松")}, &orders),
             QString());
    QCOMPARE(orders.size(), 1);
    QCOMPARE(orders[0].number, QStringLiteral("YM1"));
    QCOMPARE(orders[0].figures.pieces, 2);
    QCOMPARE(stats::volumeText(orders[0].figures.volume), QStringLiteral("0.2260"));

    // The first level alone: the whole order, and nothing outside November.
    QCOMPARE(stats::listOrders(m_db->db(), filter, {QStringLiteral("王老板")}, &orders), QString());
    QCOMPARE(orders.size(), 1);
    QCOMPARE(orders[0].figures.pieces, 5);
    QCOMPARE(stats::valueText(orders[0].figures.value), QStringLiteral("780.12"));

    QCOMPARE(stats::listOrders(m_db->db(), filter, {test::quotedCustomer, QStringLiteral("红松")}, &orders),
             QString());
    QCOMPARE(orders.size(), 1);
    QCOMPARE(orders[0].kind, QStringLiteral("锯材订单"));

    // 0.7066 of 2.64 m³ is 26.765 %; 0.4001 of it 15.155 %.
    using rules::Fixed4;
    QCOMPARE(stats::shareText(Fixed4::fromUnits(7066), Fixed4::fromUnits(26400)), QStringLiteral("26.8"));
    QCOMPARE(stats::shareText(Fixed4::fromUnits(4001), Fixed4::fromUnits(26400)), QStringLiteral("15.2"));
    QCOMPARE(stats::shareText(Fixed4::fromUnits(26400), Fixed4::fromUnits(26400)), QStringLiteral("100.0"));
    QCOMPARE(stats::shareText(Fixed4(), Fixed4()), QStringLiteral("0.0"));
}

void StatsQueryTest::statementListsTheCustomersOrdersInDateOrder()
{
    stats::Statement statement;
    QString error;
    QVERIFY2(stats::loadStatement(m_db->db(), QStringLiteral("王老板"), {}, {}, &statement, &error),
             qPrintable(error));
    QCOMPARE(statement.company, QStringLiteral("林海木业"));
    QCOMPARE(statement.phone, QStringLiteral("0451-1234567"));
    QStringList numbers;
    for (const auto &order : statement.orders)
        numbers << order.date + QLatin1Char(' ') + order.number;
    QCOMPARE(numbers, QStringList({"2026-10-31 YM3", "2026-11-01 YM1", "2026-12-01 YM4"}));
    QCOMPARE(statement.total.pieces, 13);
    QCOMPARE(stats::volumeText(statement.total.volume), QStringLiteral("1.5066"));
    QCOMPARE(stats::valueText(statement.total.value), QStringLiteral("1580.12"));

    QVERIFY(stats::loadStatement(m_db->db(), QStringLiteral("王老板"), QDate(2025, 1, 1),
                                 QDate(2025, 12, 31), &statement, &error));
    QVERIFY(statement.orders.isEmpty());
}

void StatsQueryTest::figuresReadWithThousandsSeparators_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("grouped");
    QTest::newRow("below a thousand") << "576.72" << "576.72";
    QTest::newRow("a thousand") << "1000.00" << "1,000.00";
    QTest::newRow("three groups") << "1234567.8901" << "1,234,567.8901";
    QTest::newRow("whole number") << "123456" << "123,456";
    QTest::newRow("negative") << "-1234.50" << "-1,234.50";
    QTest::newRow("not a figure") << "合计" << "合计";
}

void StatsQueryTest::figuresReadWithThousandsSeparators()
{
    QFETCH(QString, plain);
    QFETCH(QString, grouped);
    QCOMPARE(stats::groupedDigits(plain), grouped);
}

QTEST_GUILESS_MAIN(StatsQueryTest)
#include "tst_stats_query.moc"
