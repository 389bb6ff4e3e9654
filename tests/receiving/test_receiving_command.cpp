// tesvane --receiving-check through the built program, with no display: the
// fixture's text, the recorded or given tallies, the sheet in English, the
// English comparison sheet, and the exit codes of usage and data errors.
#include "CompareFixture.h"
#include "PdfReader.h"
#include "ProgramRun.h"
#include "ReceivingFixture.h"
#include "TestSupport.h"

#include <QtTest>

using namespace tesvane;

namespace {

test::ProgramRun runProgram(const QStringList &arguments)
{
    return test::runBuiltProgram(QStringLiteral("tesvane"), arguments);
}

} // namespace

class ReceivingCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsTheCheck_data();
    void printsTheCheck();
    void writesTheEnglishSheets();
    void errorsExitWithTheirCodes_data();
    void errorsExitWithTheirCodes();

private:
    std::unique_ptr<test::TempDatabase> m_db;
};

void ReceivingCommandTest::initTestCase()
{
    m_db = std::make_unique<test::TempDatabase>();
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    QString error = test::fillReceivingFixture(m_db->db());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    error = test::fillCompareFixture(m_db->db());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void ReceivingCommandTest::printsTheCheck_data()
{
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<QString>("expected");

    QTest::newRow("recorded tallies") << QStringList() << test::fixtureCheckText;
    QTest::newRow("given tallies and price")
        << QStringList{"--received", test::firstTally + "," + test::secondTally, "--price", "200"}
        << test::fixtureCheckText + test::fixtureClaimRow;
    QTest::newRow("one tally") << QStringList{"--received", test::secondTally}
        << QStringLiteral("bundle\tdeclared_pieces\treceived_pieces\tdeclared_volume\treceived_volume\t"
                          "difference\tdifference_pct\tgb_volume\n"
                          "B1\t12\t-\t1.872\t-\t-1.872\t-100.00\t-\n"
                          "B2\t8\t-\t4.248\t-\t-4.248\t-100.00\t-\n"
                          "B3\t5\t-\t1.125\t-\t-1.125\t-100.00\t-\n"
                          "B4\t4\t-\t0.400\t-\t-0.400\t-100.00\t-\n"
                          "no bundle\t-\t2\t-\t1.248\t1.248\t-\t1.1602\n"
                          "total\t29\t2\t7.645\t1.248\t-6.397\t-83.68\t1.1602\n");
}

void ReceivingCommandTest::printsTheCheck()
{
    QFETCH(QStringList, more);
    QFETCH(QString, expected);
    const test::ProgramRun run = runProgram(
        QStringList{"--database", m_db->path(), "--receiving-check", test::packingOrder} + more);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, expected);
}

void ReceivingCommandTest::writesTheEnglishSheets()
{
    QTemporaryDir dir;
    const QString receiving = dir.filePath("receiving.pdf");
    test::ProgramRun run = runProgram({"--database", m_db->path(), "--receiving-check",
                                       test::packingOrder, "--price", "200", "--lang", "en",
                                       "--output", receiving});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString text = test::squeezed(test::pdfText(receiving));
    for (const QString &part : {QStringLiteral("ReceivingCheck"), QStringLiteral("Checkedbytallies:YM-R2,YM-R3"),
                                QStringLiteral("valueofthedifference:131.80")})
        QVERIFY2(text.contains(part), qPrintable(part + " not in " + text));

    // The comparison sheet speaks English too; its figures keep their digits.
    const QString comparison = dir.filePath("comparison.pdf");
    run = runProgram({"--database", m_db->path(), "--compare-scales", test::compareOrder, "--scales",
                      "jas,doyle", "--lang", "en", "--output", comparison});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString compared = test::squeezed(test::pdfText(comparison));
    for (const QString &part :
         {QStringLiteral("LogScaleComparison"), QStringLiteral("Customer:王老板"),
          QStringLiteral("Tallydate:1Dec2026"), QStringLiteral("JAS(Japan)"),
          QStringLiteral("Doyle"), QStringLiteral("boardfeet"), QStringLiteral("Total102.11042.395213"),
          QStringLiteral("9.908m³/MBF"), QStringLiteral("Page1of1")})
        QVERIFY2(compared.contains(part), qPrintable(part + " not in " + compared));
    QVERIFY2(!compared.contains(QStringLiteral("合计")), qPrintable(compared));
}

void ReceivingCommandTest::errorsExitWithTheirCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("no declared rows") << QStringList{"--receiving-check", test::firstTally} << 1
                                      << "不是由来货码单导入的";
    QTest::newRow("unknown order") << QStringList{"--receiving-check", "NONE"} << 1
                                   << "没有编号为“NONE”的订单";
    QTest::newRow("sawn tally") << QStringList{"--receiving-check", test::packingOrder, "--received",
                                               test::sawnTally}
                                << 1 << "锯材订单";
    QTest::newRow("received alone") << QStringList{"--received", test::firstTally} << 2
                                    << "只能与 --receiving-check 一起使用";
    QTest::newRow("empty tally") << QStringList{"--receiving-check", test::packingOrder, "--received",
                                                "YM-R2,"}
                                 << 2 << "--received 的订单编号不能为空";
    QTest::newRow("bad price") << QStringList{"--receiving-check", test::packingOrder, "--price", "2O0"}
                               << 2 << "--price 需要一个不小于 0 的数";
    QTest::newRow("unknown language") << QStringList{"--receiving-check", test::packingOrder, "--lang", "fr"}
                                      << 2 << "--lang 只能是 zh 或 en";
    QTest::newRow("language alone") << QStringList{"--lang", "en"} << 2
                                    << "--lang 只用于 --compare-scales 或 --receiving-check";
    QTest::newRow("with another command")
        << QStringList{"--receiving-check", test::packingOrder, "--compare-scales", test::compareOrder}
        << 2 << "--receiving-check 不能与其他命令一起使用";
}

void ReceivingCommandTest::errorsExitWithTheirCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const test::ProgramRun run = runProgram(QStringList{"--database", m_db->path()} + arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

QTEST_GUILESS_MAIN(ReceivingCommandTest)
#include "test_receiving_command.moc"
