// The editor's line set and the saving of orders, on a real SQLite file.
#include "TestSupport.h"
#include "data/Connection.h"
#include "data/Names.h"
#include "editor/LineSetModel.h"
#include "editor/OrderWriter.h"
#include "rules/Fixed4.h"

#include <QSqlQuery>
#include <QtTest>

using namespace tesvane;
using editor::LineSetModel;
using editor::LineTexts;

namespace {

const QString number = QStringLiteral("YM20261212093000123");

// A computed log line: length, diameter, count, price and the rule's results.
LineTexts logLine(const QString &len, const QString &dia, const QString &pieces,
                  const QString &price, const QString &volume, const QString &value)
{
    return {QStringLiteral("樟子松"), len, dia, {}, pieces, volume, price, value};
}

// The two lines whose sums are 0.7066 m³ and 780.12 yuan.
void addTwoLogLines(LineSetModel &lines)
{
    QCOMPARE(lines.appendLine(logLine("4", "30", "2", "1200", "0.4806", "576.72")), QString());
    QCOMPARE(lines.appendLine(logLine("4", "20", "2", "900", "0.226", "203.4")), QString());
}

editor::HeaderToWrite headerOf(const QString &orderNumber, const QString &customer = "李四")
{
    return {data::names::logOrder, orderNumber, customer, QStringLiteral("王五"),
            QStringLiteral("樟子松"), QDate(2026, 12, 12)};
}

} // namespace

class TestLineSet : public QObject
{
    Q_OBJECT

private slots:
    void footerSumsFollowPendingLines();
    void footerSumsAreExact();
    void linesThatCannotBeStoredAreRefused_data();
    void linesThatCannotBeStoredAreRefused();
    void saveWritesHeaderWithSumsAndLines();
    void saveWithoutLinesWritesZeroSums();
    void failedSaveStoresNothingAndRetrySucceeds_data();
    void failedSaveStoresNothingAndRetrySucceeds();
    void secondSaveRewritesHeaderAndWritesOnlyChanges();
    void resetDropsPendingLines();
    void reviewLinesLoadInWrittenOrder();
    void reviewChangeAndDeleteAreWrittenAtOnce();
    void reviewHeaderRewrite();
    void changeOrDeleteWithoutLineIsRefused();
    void largeReviewOrderReadsRowsByPageAndKeepsSums();
    void reviewSumsEqualLineByLineSums_data();
    void reviewSumsEqualLineByLineSums();
};

void TestLineSet::footerSumsFollowPendingLines()
{
    LineSetModel lines;
    lines.startPending(number);
    QSignalSpy spy(&lines, &LineSetModel::sumsChanged);
    QCOMPARE(lines.footerText(editor::ColPieces), QStringLiteral("0"));
    QCOMPARE(lines.footerText(editor::ColVolume), QStringLiteral("0"));
    QCOMPARE(lines.footerText(editor::ColValue), QStringLiteral("0"));
    QCOMPARE(lines.footerText(editor::ColLength), QString());

    addTwoLogLines(lines);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lines.footerText(editor::ColPieces), QStringLiteral("4"));
    QCOMPARE(lines.footerText(editor::ColVolume), QStringLiteral("0.7066"));
    QCOMPARE(lines.footerText(editor::ColValue), QStringLiteral("780.12"));

    QCOMPARE(lines.changeLine(1, logLine("4", "20", "3", "900", "0.339", "305.1"), false),
             QString());
    QCOMPARE(lines.footerText(editor::ColPieces), QStringLiteral("5"));
    QCOMPARE(lines.footerText(editor::ColVolume), QStringLiteral("0.8196"));
    QCOMPARE(lines.footerText(editor::ColValue), QStringLiteral("881.82"));

    QCOMPARE(lines.removeLine(0), QString());
    QCOMPARE(spy.count(), 4);
    QCOMPARE(lines.footerText(editor::ColVolume), QStringLiteral("0.339"));
    QCOMPARE(lines.removeLine(0), QString());
    QCOMPARE(lines.footerText(editor::ColValue), QStringLiteral("0"));
}

void TestLineSet::footerSumsAreExact()
{
    // Ten lines of 0.1 m³ add up to 1 exactly (binary doubles give
    // 0.9999999999999999), and so do the values.
    LineSetModel lines;
    lines.startPending(number);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(lines.appendLine(logLine("2", "10", "1", "0.1", "0.1", "0.01")), QString());
    QCOMPARE(lines.footerText(editor::ColVolume), QStringLiteral("1"));
    QCOMPARE(lines.footerText(editor::ColValue), QStringLiteral("0.1"));
    QCOMPARE(lines.sums().volume.units(), 10000);
}

void TestLineSet::linesThatCannotBeStoredAreRefused_data()
{
    QTest::addColumn<LineTexts>("texts");
    QTest::newRow("two decimal points") << logLine("4..5", "30", "2", "1200", "0.48", "576");
    QTest::newRow("decimal diameter") << logLine("4", "30.5", "2", "1200", "0.48", "576");
    QTest::newRow("decimal count") << logLine("4", "30", "2.5", "1200", "0.48", "576");
    QTest::newRow("letters in price") << logLine("4", "30", "2", "12a", "0.48", "576");
}

void TestLineSet::linesThatCannotBeStoredAreRefused()
{
    QFETCH(LineTexts, texts);
    LineSetModel lines;
    lines.startPending(number);
    QVERIFY(!lines.appendLine(texts).isEmpty());
    QCOMPARE(lines.rowCount(), 0);
}

void TestLineSet::saveWritesHeaderWithSumsAndLines()
{
    test::TempDatabase database(data::connections::editor);
    QVERIFY2(database.isOpen(), qPrintable(database.error()));
    LineSetModel lines;
    lines.startPending(number);
    addTwoLogLines(lines);

    editor::OrderWriter writer(database.db());
    const auto result = writer.saveNewOrder(headerOf(number), lines);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(!lines.hasPendingWrites());
    QVERIFY(lines.orderStored());

    QSqlQuery q(database.db());
    QVERIFY(q.exec(QStringLiteral("SELECT 根数, 材积, 价值, 订单类型, 检尺码单号, 检尺日期, 经手人, "
                                  "客户名称, 材种 FROM 码单表")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("4"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("0.7066"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("780.12"));
    QCOMPARE(q.value(3).toString(), data::names::logOrder);
    QCOMPARE(q.value(4).toString(), number);
    QCOMPARE(q.value(5).toString(), QStringLiteral("2026-12-12"));
    QCOMPARE(q.value(6).toString(), QStringLiteral("王五"));
    QCOMPARE(q.value(7).toString(), QStringLiteral("李四"));
    QCOMPARE(q.value(8).toString(), QStringLiteral("樟子松"));
    QVERIFY(!q.next());

    QVERIFY(q.exec(QStringLiteral("SELECT 订单编号, 长, 径, 高, 根, 材积, 单价, 价值, 材种, ID "
                                  "FROM 详单表 ORDER BY ID")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), number);
    QCOMPARE(q.value(1).toDouble(), 4.0);
    QCOMPARE(q.value(2).toInt(), 30);
    QVERIFY(q.value(3).isNull());
    QCOMPARE(q.value(4).toInt(), 2);
    QCOMPARE(q.value(5).toDouble(), 0.4806);
    QCOMPARE(q.value(6).toDouble(), 1200.0);
    QCOMPARE(q.value(7).toDouble(), 576.72);
    QCOMPARE(q.value(8).toString(), QStringLiteral("樟子松"));
    QCOMPARE(q.value(9).toLongLong(), lines.line(0).id);
    QVERIFY(q.next());
    QCOMPARE(q.value(5).toDouble(), 0.226);
    QCOMPARE(q.value(9).toLongLong(), lines.line(1).id);
    QVERIFY(!q.next());
}

void TestLineSet::saveWithoutLinesWritesZeroSums()
{
    test::TempDatabase database(data::connections::editor);
    QVERIFY(database.isOpen());
    LineSetModel lines;
    lines.startPending(number);
    const auto result = editor::OrderWriter(database.db()).saveNewOrder(headerOf(number), lines);
    QVERIFY2(result.ok, qPrintable(result.error));
    // As the main list reads them.
    for (const char *column : {"根数", "材积", "价值"})
        QCOMPARE(database.scalar(QStringLiteral("SELECT [%1] FROM [码单表]").arg(column)).toString(),
                 QStringLiteral("0"));
    QCOMPARE(database.scalar("SELECT count(*) FROM [详单表]").toInt(), 0);
}

void TestLineSet::failedSaveStoresNothingAndRetrySucceeds_data()
{
    QTest::addColumn<QString>("cause");
    // The header and the first line are written before the engine refuses
    // the second line: the transaction must take them back.
    QTest::newRow("line refused after header") << QStringLiteral("trigger");
    // Another program holds the write lock for the whole save.
    QTest::newRow("database locked") << QStringLiteral("lock");
}

void TestLineSet::failedSaveStoresNothingAndRetrySucceeds()
{
    QFETCH(QString, cause);
    test::TempDatabase database(data::connections::editor);
    QVERIFY(database.isOpen());
    QSqlDatabase other = database.openAnother(QStringLiteral("other program"));
    QVERIFY(other.isOpen());
    QSqlQuery otherQuery(other);
    if (cause == QLatin1String("trigger")) {
        QVERIFY(otherQuery.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON 详单表 WHEN NEW.径 = 20 "
            "BEGIN SELECT RAISE(ABORT, 'line refused'); END")));
    } else {
        QVERIFY(QSqlQuery(database.db()).exec(QStringLiteral("PRAGMA busy_timeout = 100")));
        QVERIFY(otherQuery.exec(QStringLiteral("BEGIN IMMEDIATE")));
    }

    LineSetModel lines;
    lines.startPending(number);
    addTwoLogLines(lines);
    editor::OrderWriter writer(database.db());
    const auto failed = writer.saveNewOrder(headerOf(number), lines);
    QVERIFY(!failed.ok);
    QVERIFY(!failed.error.isEmpty());
    QVERIFY(lines.hasPendingWrites());
    QVERIFY(!lines.orderStored());
    QVERIFY(!lines.line(0).isWritten());

    if (cause == QLatin1String("trigger"))
        QVERIFY(otherQuery.exec(QStringLiteral("DROP TRIGGER refuse")));
    else
        QVERIFY(otherQuery.exec(QStringLiteral("ROLLBACK")));
    QCOMPARE(database.scalar("SELECT count(*) FROM [码单表]").toInt(), 0);
    QCOMPARE(database.scalar("SELECT count(*) FROM [详单表]").toInt(), 0);

    const auto retried = writer.saveNewOrder(headerOf(number), lines);
    QVERIFY2(retried.ok, qPrintable(retried.error));
    QCOMPARE(database.scalar("SELECT count(*) FROM [码单表]").toInt(), 1);
    QCOMPARE(database.scalar("SELECT [材积] FROM [码单表]").toString(), QStringLiteral("0.7066"));
    QCOMPARE(database.scalar("SELECT count(*) FROM [详单表]").toInt(), 2);
}

void TestLineSet::secondSaveRewritesHeaderAndWritesOnlyChanges()
{
    test::TempDatabase database(data::connections::editor);
    QVERIFY(database.isOpen());
    LineSetModel lines;
    lines.startPending(number);
    addTwoLogLines(lines);
    editor::OrderWriter writer(database.db());
    QVERIFY(writer.saveNewOrder(headerOf(number), lines).ok);
    const qint64 keptId = lines.line(1).id;

    // After the save: one more line, and the first saved one deleted.
    QCOMPARE(lines.appendLine(logLine("6", "24", "1", "1000", "0.339", "339")), QString());
    QCOMPARE(lines.removeLine(0), QString());
    QVERIFY(lines.hasPendingWrites());
    const auto second = writer.saveNewOrder(headerOf(number, QStringLiteral("赵六")), lines);
    QVERIFY2(second.ok, qPrintable(second.error));

    QCOMPARE(database.scalar("SELECT count(*) FROM [码单表]").toInt(), 1);
    QCOMPARE(database.scalar("SELECT [根数] || '/' || [材积] || '/' || [价值] || '/' || [客户名称] "
                             "FROM [码单表]").toString(),
             QStringLiteral("3/0.565/542.4/赵六"));
    QSqlQuery q(database.db());
    QVERIFY(q.exec(QStringLiteral("SELECT ID, 径 FROM 详单表 ORDER BY ID")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), keptId);
    QCOMPARE(q.value(1).toInt(), 20);
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toInt(), 24);
    QVERIFY(!q.next());

    // Nothing pending: a third save writes the header again and no line twice.
    QVERIFY(writer.saveNewOrder(headerOf(number), lines).ok);
    QCOMPARE(database.scalar("SELECT count(*) FROM [详单表]").toInt(), 2);
    QCOMPARE(database.scalar("SELECT count(*) FROM [码单表]").toInt(), 1);
}

void TestLineSet::resetDropsPendingLines()
{
    test::TempDatabase database(data::connections::editor);
    QVERIFY(database.isOpen());
    LineSetModel lines;
    lines.startPending(number);
    addTwoLogLines(lines);
    lines.reset();
    QCOMPARE(lines.rowCount(), 0);
    QVERIFY(!lines.hasPendingWrites());
    QCOMPARE(lines.footerText(editor::ColVolume), QStringLiteral("0"));
    QCOMPARE(database.scalar("SELECT count(*) FROM [详单表]").toInt(), 0);
}

namespace {
// A stored sawn order with three lines (and one line of another order).
void storeSawnOrder(test::TempDatabase &database, const QString &orderNumber)
{
    QVERIFY(database.addOrder(data::names::sawnOrder, orderNumber, QStringLiteral("李四")));
    const QString insert = QStringLiteral(
        "INSERT INTO [详单表] ([订单编号], [长], [径], [高], [根], [材积], [单价], [价值], [材种]) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '松')");
    QVERIFY(database.exec(insert, {orderNumber, 4.0, 20, 5, 10, 0.4, 1000.0, 400.0}));
    QVERIFY(database.exec(insert, {QStringLiteral("JC-other"), 4.0, 20, 5, 1, 0.04, 1000.0, 40.0}));
    QVERIFY(database.exec(insert, {orderNumber, 0.5, 10, 2, 3, 0.003, 980.25, 2.94}));
    QVERIFY(database.exec(insert, {orderNumber, 6.0, 30, 4, 1, 0.072, 1500.0, 108.0}));
}
} // namespace

void TestLineSet::reviewLinesLoadInWrittenOrder()
{
    test::TempDatabase database(data::connections::editor);
    QVERIFY(database.isOpen());
    const QString jc = QStringLiteral("JC20261212093000123");
    storeSawnOrder(database, jc);
    LineSetModel lines;
    QCOMPARE(lines.loadOrder(database.db(), jc), QString());
    QCOMPARE(lines.writeMode(), LineSetModel::WriteMode::Immediate);
    QCOMPARE(lines.rowCount(), 3);
    QCOMPARE(lines.data(lines.index(0, editor::ColPieces)).toString(), QStringLiteral("10"));
    QCOMPARE(lines.data(lines.index(1, editor::ColLength)).toString(), QStringLiteral("0.5"));
    QCOMPARE(lines.data(lines.index(1, editor::ColUnitPrice)).toString(), QStringLiteral("980.25"));
    QCOMPARE(lines.data(lines.index(2, editor::ColHeight)).toString(), QStringLiteral("4"));
    QCOMPARE(lines.footerText(editor::ColPieces), QStringLiteral("14"));
    QCOMPARE(lines.footerText(editor::ColVolume), QStringLiteral("0.475"));
    QCOMPARE(lines.footerText(editor::ColValue), QStringLiteral("510.94"));
}

void TestLineSet::reviewChangeAndDeleteAreWrittenAtOnce()
{
    test::TempDatabase database(data::connections::editor);
    QVERIFY(database.isOpen());
    const QString jc = QStringLiteral("JC20261212093000123");
    storeSawnOrder(database, jc);
    LineSetModel lines;
    QCOMPARE(lines.loadOrder(database.db(), jc), QString());
    const qint64 changedId = lines.line(1).id;

    // A sawn change sets 高; a log change leaves it.
    LineTexts sawn{QStringLiteral("红松"), "2", "12", "3", "4", "0.0288", "1000", "28.8"};
    QCOMPARE(lines.changeLine(1, sawn, true), QString());
    QCOMPARE(database.scalar("SELECT [长] || '/' || [径] || '/' || [高] || '/' || [根] || '/' || "
                             "[材积] || '/' || [单价] || '/' || [价值] || '/' || [材种] || '/' || "
                             "[订单编号] FROM [详单表] WHERE [ID] = ?",
                             {changedId})
                 .toString(),
             QStringLiteral("2.0/12/3/4/0.0288/1000/28.8/红松/") + jc);
    LineTexts log{QStringLiteral("红松"), "2", "14", {}, "4", "0.1", "1000", "100"};
    QCOMPARE(lines.changeLine(1, log, false), QString());
    QCOMPARE(database.scalar("SELECT [径] || '/' || [高] FROM [详单表] WHERE [ID] = ?", {changedId})
                 .toString(),
             QStringLiteral("14/3"));
    QVERIFY(!lines.hasPendingWrites());

    QCOMPARE(lines.removeLine(0), QString());
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(database.scalar("SELECT count(*) FROM [详单表] WHERE [订单编号] = ?", {jc}).toInt(), 2);
    QCOMPARE(database.scalar("SELECT count(*) FROM [详单表]").toInt(), 3);
    QCOMPARE(lines.footerText(editor::ColPieces), QStringLiteral("5"));
}

void TestLineSet::reviewHeaderRewrite()
{
    test::TempDatabase database(data::connections::editor);
    QVERIFY(database.isOpen());
    const QString jc = QStringLiteral("JC20261212093000123");
    storeSawnOrder(database, jc);
    QVERIFY(database.addOrder(data::names::logOrder, QStringLiteral("YM-other"), QStringLiteral("钱七")));
    LineSetModel lines;
    QCOMPARE(lines.loadOrder(database.db(), jc), QString());
    QCOMPARE(lines.removeLine(2), QString());

    editor::HeaderToWrite header{QStringLiteral("ignored"), jc, QStringLiteral("赵六"),
                               QStringLiteral("孙八"), QStringLiteral("红松"), QDate(2026, 1, 2)};
    editor::OrderWriter writer(database.db());
    QCOMPARE(writer.rewriteHeader(header, lines.sums()), QString());
    QCOMPARE(database.scalar("SELECT [根数] || '/' || [材积] || '/' || [价值] || '/' || [客户名称] || "
                             "'/' || [经手人] || '/' || [材种] || '/' || [检尺日期] || '/' || "
                             "[订单类型] FROM [码单表] WHERE [检尺码单号] = ?",
                             {jc})
                 .toString(),
             QStringLiteral("13/0.403/402.94/赵六/孙八/红松/2026-01-02/") + data::names::sawnOrder);
    QCOMPARE(database.scalar("SELECT [客户名称] FROM [码单表] WHERE [检尺码单号] = 'YM-other'").toString(),
             QStringLiteral("钱七"));

    header.number = QStringLiteral("JC-missing");
    QVERIFY(!writer.rewriteHeader(header, lines.sums()).isEmpty());
}

void TestLineSet::changeOrDeleteWithoutLineIsRefused()
{
    test::TempDatabase database(data::connections::editor);
    QVERIFY(database.isOpen());
    const QString jc = QStringLiteral("JC20261212093000999");
    QVERIFY(database.addOrder(data::names::sawnOrder, jc, QStringLiteral("李四")));
    LineSetModel lines;
    QCOMPARE(lines.loadOrder(database.db(), jc), QString());
    QCOMPARE(lines.rowCount(), 0);
    LineTexts sawn{QStringLiteral("红松"), "2", "12", "3", "4", "0.0288", "1000", "28.8"};
    QVERIFY(!lines.changeLine(0, sawn, true).isEmpty());
    QVERIFY(!lines.removeLine(0).isEmpty());
    QVERIFY(!lines.removeLine(-1).isEmpty());
    // Nothing stored, above all no line without an order number.
    QCOMPARE(database.scalar("SELECT count(*) FROM [详单表]").toInt(), 0);
}

// More lines than the grid reads at a time, with another order's lines in
// between: rows, changes, deletions and sums must not depend on which pages
// were read.
void TestLineSet::largeReviewOrderReadsRowsByPageAndKeepsSums()
{
    test::TempDatabase database(data::connections::editor);
    QVERIFY(database.isOpen());
    const QString jc = QStringLiteral("JC20261212093000999");
    const int count = 1234;
    const QString insert = QStringLiteral(
        "INSERT INTO [详单表] ([订单编号], [长], [径], [根], [材积], [单价], [价值], [材种]) "
        "VALUES (?, 4, ?, ?, ?, 1000, ?, '松')");
    qint64 pieces = 0;
    rules::Fixed4 volume;
    rules::Fixed4 value;
    QVERIFY(database.db().transaction());
    for (int i = 0; i < count; ++i) {
        // Four decimals that binary doubles do not hold exactly.
        const double v = (i + 1) * 0.0001 + 0.0003 * (i % 7);
        const double money = (i + 1) * 0.1 + 0.0007 * (i % 3);
        QVERIFY(database.exec(insert, {jc, 10 + i, 1 + i % 5, v, money}));
        if (i % 97 == 0)
            QVERIFY(database.exec(insert, {QStringLiteral("JC-other"), 1, 1, 1.0, 1.0}));
        pieces += 1 + i % 5;
        volume += rules::Fixed4::fromNumber(v);
        value += rules::Fixed4::fromNumber(money);
    }
    QVERIFY(database.db().commit());

    LineSetModel lines;
    QCOMPARE(lines.loadOrder(database.db(), jc), QString());
    QCOMPARE(lines.rowCount(), count);
    QCOMPARE(lines.sums().pieces, pieces);
    QCOMPARE(lines.sums().volume.units(), volume.units());
    QCOMPARE(lines.sums().value.units(), value.units());
    for (int row : {0, 199, 200, 777, count - 1})
        QCOMPARE(lines.data(lines.index(row, editor::ColDiameter)).toString(),
                 QString::number(10 + row));

    // Change a line far down, read back in a page not yet shown.
    const editor::TallyLine before = lines.line(1000);
    QCOMPARE(lines.changeLine(1000, logLine("4", "99", "7", "1000", "0.1234", "123.4"), false),
             QString());
    pieces += 7 - before.pieces.toLongLong();
    volume = volume - rules::Fixed4::fromNumber(before.volume.toDouble())
             + rules::Fixed4::fromNumber(0.1234);
    value = value - rules::Fixed4::fromNumber(before.value.toDouble())
            + rules::Fixed4::fromNumber(123.4);
    QCOMPARE(lines.data(lines.index(1000, editor::ColDiameter)).toString(), QStringLiteral("99"));

    // Delete a line of the first page: the rows after it move up.
    const editor::TallyLine removed = lines.line(5);
    QCOMPARE(lines.removeLine(5), QString());
    pieces -= removed.pieces.toLongLong();
    volume = volume - rules::Fixed4::fromNumber(removed.volume.toDouble());
    value = value - rules::Fixed4::fromNumber(removed.value.toDouble());
    QCOMPARE(lines.rowCount(), count - 1);
    QCOMPARE(lines.data(lines.index(5, editor::ColDiameter)).toString(), QStringLiteral("16"));
    QCOMPARE(lines.data(lines.index(999, editor::ColDiameter)).toString(), QStringLiteral("99"));

    QCOMPARE(lines.appendLine(logLine("4", "55", "2", "1000", "0.5", "500")), QString());
    pieces += 2;
    volume += rules::Fixed4::fromNumber(0.5);
    value += rules::Fixed4::fromNumber(500);
    QCOMPARE(lines.data(lines.index(count - 1, editor::ColDiameter)).toString(), QStringLiteral("55"));

    QCOMPARE(lines.sums().pieces, pieces);
    QCOMPARE(lines.sums().volume.units(), volume.units());
    QCOMPARE(lines.sums().value.units(), value.units());
    // What was written gives the same sums when the order is opened again.
    LineSetModel reopened;
    QCOMPARE(reopened.loadOrder(database.db(), jc), QString());
    QCOMPARE(reopened.rowCount(), count);
    QCOMPARE(reopened.sums().pieces, pieces);
    QCOMPARE(reopened.sums().volume.units(), volume.units());
    QCOMPARE(reopened.sums().value.units(), value.units());
}

// Lines the editor did not write may hold values with more than four
// decimals, huge values or text; the sums are still those of each value as
// the grid reads it, rounded to four decimals.
void TestLineSet::reviewSumsEqualLineByLineSums_data()
{
    QTest::addColumn<QVariantList>("volumes");
    QTest::newRow("four decimals") << QVariantList{0.4806, 0.226, 0.0001, 1.2345};
    QTest::newRow("halves past four decimals")
        << QVariantList{1.00005, 0.00005, -2.00015, 0.12345, 4.56785, 0.6};
    QTest::newRow("huge") << QVariantList{2.5e9, 123456789012.34567, 0.1};
    QTest::newRow("text and empty")
        << QVariantList{QStringLiteral("1.5abc"), QStringLiteral("abc"), QVariant(), 0.3};
}

void TestLineSet::reviewSumsEqualLineByLineSums()
{
    QFETCH(QVariantList, volumes);
    test::TempDatabase database(data::connections::editor);
    QVERIFY(database.isOpen());
    const QString jc = QStringLiteral("JC20261212093000777");
    rules::Fixed4 expected;
    for (const QVariant &volume : volumes) {
        // Stored as given: SQLite keeps text that is no number as text.
        QVERIFY(database.exec("INSERT INTO [详单表] ([订单编号], [根], [材积], [价值]) "
                              "VALUES (?, 1, ?, ?)",
                              {jc, volume, volume}));
        expected += rules::Fixed4::fromNumber(volume.typeId() == QMetaType::QString
                                                  ? volume.toString().toDouble()
                                                  : volume.toDouble());
    }
    LineSetModel lines;
    QCOMPARE(lines.loadOrder(database.db(), jc), QString());
    QCOMPARE(lines.sums().pieces, qint64(volumes.size()));
    QCOMPARE(lines.sums().volume.units(), expected.units());
    QCOMPARE(lines.sums().value.units(), expected.units());
}

QTEST_GUILESS_MAIN(TestLineSet)
#include "test_line_set.moc"
