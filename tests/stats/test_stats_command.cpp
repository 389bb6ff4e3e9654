// The two command-line forms through the built program, with no display:
// --stats prints the hand-worked figures, --statement writes a PDF that
// pdftotext reads back; usage and data errors give their exit codes.
#include "PdfReader.h"
#include "ReadOnlyRun.h"
#include "StatsFixture.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tesvane;
using test::pdfText;
using test::squeezed;

namespace {

using Run = test::ProgramRun;

Run runProgram(const QStringList &arguments)
{
    return test::runBuiltProgram(QStringLiteral("tesvane"), arguments);
}

} // namespace

class StatsCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void statsPrintsTheFigures_data();
    void statsPrintsTheFigures();
    void errorsExitWithTheirCodes_data();
    void errorsExitWithTheirCodes();
    void statementWritesThePdf();
    void statementWithoutOrdersWritesNoFile();
    void readingCommandsWorkInAReadOnlyFolder();

private:
    std::unique_ptr<test::TempDatabase> m_db;
};

void StatsCommandTest::initTestCase()
{
    m_db = std::make_unique<test::TempDatabase>();
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    const QString error = test::fillStatsFixture(m_db->db());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void StatsCommandTest::statsPrintsTheFigures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("customer then species")
        << QStringList{"--from", "2026-11-01", "--to", "2026-11-30", "--group", "customer,species"}
        << "customer\tspecies\torders\tpieces\tvolume\tvalue\n"
           "张老板\t樟子松\t1\t5\t0.4001\t480.56\n"
           "王老板\t樟子松\t1\t3\t0.4806\t576.72\n"
           "王老板\t落叶松\t1\t2\t0.2260\t203.40\n"
           "老李\"木业'\t红松\t1\t15\t1.5333\t1800.00\n"
           "total\t\t3\t25\t2.6400\t3060.68\n";
    QTest::newRow("all dates, the total alone")
        << QStringList{} << "orders\tpieces\tvolume\tvalue\ntotal\t5\t33\t3.4400\t3860.68\n";
    QTest::newRow("sawn orders of one customer by month")
        << QStringList{"--kind", "sawn", "--customer", test::quotedCustomer, "--group", "month"}
        << "month\torders\tpieces\tvolume\tvalue\n2026-11\t1\t15\t1.5333\t1800.00\n"
           "total\t1\t15\t1.5333\t1800.00\n";
    QTest::newRow("log lines of one species by kind")
        << QStringList{"--kind", "log", "--species", "樟子松", "--to", "2026-11-01", "--group", "kind"}
        << "kind\torders\tpieces\tvolume\tvalue\n原木订单\t2\t10\t1.1806\t1276.72\n"
           "total\t2\t10\t1.1806\t1276.72\n";
    // The day after 9999-12-31 has five digits, which as a text sorts first.
    QTest::newRow("up to the last day there is")
        << QStringList{"--to", "9999-12-31"} << "orders\tpieces\tvolume\tvalue\ntotal\t5\t33\t3.4400\t3860.68\n";
    QTest::newRow("from december to the last day")
        << QStringList{"--from", "2026-12-01", "--to", "9999-12-31", "--group", "month"}
        << "month\torders\tpieces\tvolume\tvalue\n2026-12\t1\t1\t0.1000\t100.00\n"
           "total\t1\t1\t0.1000\t100.00\n";
    QTest::newRow("empty range is no error")
        << QStringList{"--from", "2030-01-01", "--group", "handler"}
        << "handler\torders\tpieces\tvolume\tvalue\ntotal\t0\t0\t0.0000\t0.00\n";
}

void StatsCommandTest::statsPrintsTheFigures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Run run = runProgram(QStringList{"--database", m_db->path(), "--stats"} + arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, expected);
}

void StatsCommandTest::errorsExitWithTheirCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("bad date") << QStringList{"--stats", "--from", "2026-13-01"} << 2 << "2026-13-01";
    QTest::newRow("date without zeros") << QStringList{"--stats", "--to", "2026-1-5"} << 2 << "2026-1-5";
    QTest::newRow("from after to")
        << QStringList{"--stats", "--from", "2026-12-01", "--to", "2026-11-30"} << 2 << "晚于";
    QTest::newRow("unknown field") << QStringList{"--stats", "--group", "customer,colour"} << 2 << "colour";
    QTest::newRow("three fields")
        << QStringList{"--stats", "--group", "customer,species,month"} << 2 << "最多两个";
    QTest::newRow("unknown kind") << QStringList{"--stats", "--kind", "plank"} << 2 << "plank";
    QTest::newRow("filter without a command") << QStringList{"--from", "2026-11-01"} << 2 << "--from";
    QTest::newRow("statement without output") << QStringList{"--statement", "王老板"} << 2 << "--output";
    QTest::newRow("statement with grouping")
        << QStringList{"--statement", "王老板", "--group", "month", "--output", "x.pdf"} << 2 << "--group";
    QTest::newRow("empty customer") << QStringList{"--stats", "--customer", ""} << 2 << "--customer";
    QTest::newRow("empty statement customer") << QStringList{"--statement", "", "--output", "x.pdf"}
                                              << 2 << "--statement";
    QTest::newRow("a date twice") << QStringList{"--stats", "--to", "2026-11-30", "--to", "2026-12-31"}
                                  << 2 << "--to 只能给一次";
}

void StatsCommandTest::errorsExitWithTheirCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = runProgram(QStringList{"--database", m_db->path()} + arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    // A usage error: its reason on one line, then where the usage is.
    QVERIFY2(run.err.startsWith("tesvane: ") && run.err.count('\n') == 2
                 && run.err.endsWith(QStringLiteral("\n用 --help 查看用法。\n")),
             qPrintable(run.err));

    // A missing database is a data error; it is not created.
    const QString missing = m_db->folder() + QStringLiteral("/none.sqlite");
    const Run noDatabase = runProgram({"--database", missing, "--stats"});
    QCOMPARE(noDatabase.exitCode, 1);
    QVERIFY(noDatabase.err.contains(QStringLiteral("找不到数据库文件")));
    QVERIFY(noDatabase.err.contains(QStringLiteral("none.sqlite")));
    QVERIFY(!QFile::exists(missing));
}

void StatsCommandTest::statementWritesThePdf()
{
    const QString output = m_db->folder() + QStringLiteral("/wang.pdf");
    const Run run = runProgram({"--database", m_db->path(), "--statement", "王老板", "--from",
                                "2026-11-01", "--to", "2026-12-01", "--output", output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString text = squeezed(pdfText(output));
    QVERIFY2(text.startsWith(QStringLiteral("林海木业地址：林海路1号电话：0451-1234567对账单"
                                            "客户：王老板期间：2026-11-01至2026-12-01")),
             qPrintable(text));
    // The orders in date order; YM3 (2026-10-31) lies before the period.
    QVERIFY2(text.contains(QStringLiteral("检尺日期检尺码单号订单类型根数材积价值"
                                          "2026-11-01YM1原木订单50.7066780.12"
                                          "2026-12-01YM4原木订单10.1000100.00"
                                          "合计（2单）60.8066880.12")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("YM3")));
    QVERIFY(text.contains(QStringLiteral("第1页共1页")));

    // Up to the last day there is: the same orders.
    const Run farEnd = runProgram({"--database", m_db->path(), "--statement", "王老板", "--from",
                                   "2026-11-01", "--to", "9999-12-31", "--output", output});
    QVERIFY2(farEnd.exitCode == 0, qPrintable(farEnd.err));
    const QString far = squeezed(pdfText(output));
    QVERIFY2(far.contains(QStringLiteral("期间：2026-11-01至9999-12-31")), qPrintable(far));
    QVERIFY2(far.contains(QStringLiteral("合计（2单）60.8066880.12")), qPrintable(far));
}

void StatsCommandTest::readingCommandsWorkInAReadOnlyFolder()
{
    test::TempDatabase db(QStringLiteral("readonly.fixture"));
    QVERIFY2(db.isOpen(), qPrintable(db.error()));
    QCOMPARE(test::fillStatsFixture(db.db()), QString());
    data::closeConnection(QStringLiteral("readonly.fixture")); // no journal files left
    QTemporaryDir outside;
    const QString program = qEnvironmentVariable("TESVANE_BUILD_DIR") + QStringLiteral("/tesvane");
    QProcess stats;
    const QString arranged = test::runWithReadOnlyPath(stats, db.folder(), program,
                                                       {"--database", db.path(), "--stats"});
    if (!arranged.isEmpty())
        QSKIP(qPrintable(arranged));
    QVERIFY2(stats.exitCode() == 0, stats.readAllStandardError().constData());
    QCOMPARE(QString::fromUtf8(stats.readAllStandardOutput()),
             "orders\tpieces\tvolume\tvalue\ntotal\t5\t33\t3.4400\t3860.68\n");

    const QString output = outside.filePath(QStringLiteral("wang.pdf"));
    QProcess statement;
    QCOMPARE(test::runWithReadOnlyPath(statement, db.folder(), program,
                                       {"--database", db.path(), "--statement", "王老板", "--from",
                                        "2026-11-01", "--to", "2026-12-01", "--output", output}),
             QString());
    QVERIFY2(statement.exitCode() == 0, statement.readAllStandardError().constData());
    QVERIFY(squeezed(pdfText(output)).contains(QStringLiteral("合计（2单）60.8066880.12")));
}

void StatsCommandTest::statementWithoutOrdersWritesNoFile()
{
    const QString output = m_db->folder() + QStringLiteral("/none.pdf");
    const Run run = runProgram({"--database", m_db->path(), "--statement", "王老板", "--from",
                                "2025-01-01", "--to", "2025-12-31", "--output", output});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(QStringLiteral("王老板")));
    QVERIFY(!QFile::exists(output));
}

QTEST_GUILESS_MAIN(StatsCommandTest)
#include "test_stats_command.moc"
