// tesvane --compare-scales through the built program, with no display: the
// tab-separated text of the hand-worked fixture, the sheet read back with
// pdftotext, and the exit codes of usage and data errors.
#include "CompareFixture.h"
#include "PdfReader.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace tesvane;

namespace {

using Run = test::ProgramRun;

Run runProgram(const QStringList &arguments)
{
    return test::runBuiltProgram(QStringLiteral("tesvane"), arguments);
}

} // namespace

class CompareCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsTheComparison_data();
    void printsTheComparison();
    void writesTheSheet();
    void totalsNeverStandAloneOnALastPage();
    void gainsKeepTheirSizeInNarrowColumns();
    void errorsExitWithTheirCodes_data();
    void errorsExitWithTheirCodes();

private:
    std::unique_ptr<test::TempDatabase> m_db;
};

void CompareCommandTest::initTestCase()
{
    m_db = std::make_unique<test::TempDatabase>();
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    const QString error = test::fillCompareFixture(m_db->db());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void CompareCommandTest::printsTheComparison_data()
{
    QTest::addColumn<QStringList>("scales");
    QTest::addColumn<QString>("expected");

    QTest::newRow("default scales") << QStringList()
        << "length\tdiameter\tpieces\tgb\tjas\tgost\tbrereton\n"
           "unit\tm\tcm\t\tm3\tm3\tm3\tm3\n"
           "4\t20\t3\t0.4524\t0.480\t0.441\t0.378\n"
           "6\t30\t2\t1.0700\t1.154\t1.04\t0.848\n"
           "4\t14\t4\t0.3004\t0.312\t0.292\t0.248\n"
           "11.8\t16\t1\t0.2876\t0.449\t-\t0.237\n"
           "total\t\t10\t2.1104\t2.395\t1.773\t1.711\n"
           "gb-ratio\t\t\t1.0000\t0.8812\t1.0281\t1.2334\n";
    // JAS for North American logs: line 2 adds (6−4)/2·0.8 to 30 cm,
    // line 4 adds (11−4)/2·0.6 to 16 cm.
    QTest::newRow("board feet and revised JAS") << QStringList{"--scales", "doyle,jas-us"}
        << "length\tdiameter\tpieces\tgb\tdoyle\tjas-us\n"
           "unit\tm\tcm\t\tm3\tbf\tm3\n"
           "4\t20\t3\t0.4524\t39\t0.480\n"
           "6\t30\t2\t1.0700\t152\t1.138\n"
           "4\t14\t4\t0.3004\t12\t0.312\n"
           "11.8\t16\t1\t0.2876\t10\t0.387\n"
           "total\t\t10\t2.1104\t213\t2.317\n"
           "gb-ratio\t\t\t1.0000\t-\t0.9108\n";
    // The national volumes are the stored column: no second gb column.
    QTest::newRow("gb alone") << QStringList{"--scales", "gb"}
        << "length\tdiameter\tpieces\tgb\n"
           "unit\tm\tcm\t\tm3\n"
           "4\t20\t3\t0.4524\n"
           "6\t30\t2\t1.0700\n"
           "4\t14\t4\t0.3004\n"
           "11.8\t16\t1\t0.2876\n"
           "total\t\t10\t2.1104\n"
           "gb-ratio\t\t\t1.0000\n";
}

void CompareCommandTest::printsTheComparison()
{
    QFETCH(QStringList, scales);
    QFETCH(QString, expected);
    const Run run = runProgram(QStringList{"--database", m_db->path(), "--compare-scales",
                                           test::compareOrder}
                               + scales);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, expected);
}

void CompareCommandTest::writesTheSheet()
{
    const QString pdf = m_db->folder() + QStringLiteral("/对照.pdf");
    const Run run = runProgram({"--database", m_db->path(), "--compare-scales", test::compareOrder,
                                "--scales", "jas,gost,brereton,doyle", "--output", pdf});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(test::pdfPageCount(pdf), 1);
    const QString text = test::squeezed(test::pdfText(pdf));
    const QStringList expected = {
        "林海木业", "材积对照表", "订单编号：YM-C1", "客户名称：王老板", "检尺日期：2026-12-01",
        // a line as a whole, the GOST cell marked as refused
        "11.8 16 1 0.2876 0.449 — 0.237 10",
        // totals and gains
        "合计 10 2.1104 2.395 1.773 1.711 213",
        "涨方 -11.88% +2.81% +23.34% 9.908 m³/千板英尺",
        // what was measured and how
        "各尺规均以本单所存的长、径为检尺值计算",
        "长度按整英尺向下取整，径按最接近的整英寸（半英寸向下）换算",
        "1行的尺寸不在该尺规范围内，未计入其合计与涨方",
        "第1页共1页"};
    for (const QString &part : expected)
        QVERIFY2(text.contains(test::squeezed(part)), qPrintable(part + " not in " + text));
}

void CompareCommandTest::totalsNeverStandAloneOnALastPage()
{
    // 19 lines fill the first landscape page; the totals below them do not
    // fit there, and take the last lines over with them.
    QVERIFY(m_db->exec("INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [检尺日期], [经手人], "
                       "[材种], [根数], [材积], [价值]) VALUES ('原木订单', 'YM-P19', '王老板', "
                       "'2026-12-01', '张三', '辐射松', 19, 2.8652, 0)"));
    for (int line = 0; line < 19; ++line)
        QVERIFY(m_db->exec("INSERT INTO [详单表] ([订单编号], [材种], [长], [径], [根], [材积], [单价], [价值]) "
                           "VALUES ('YM-P19', '辐射松', 4, ?, 1, 0.1508, 0, 0)", {20 + line % 2 * 2}));
    const QString pdf = m_db->folder() + QStringLiteral("/long.pdf");
    const Run run = runProgram({"--database", m_db->path(), "--compare-scales", "YM-P19", "--output", pdf});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(test::pdfPageCount(pdf), 2);
    const QString last = test::squeezed(test::pdfText(pdf, 2));
    QVERIFY2(last.contains(test::squeezed("合计 19")), qPrintable(last));
    // The last line (4 m × 20 cm) is printed above them.
    QVERIFY2(last.contains(test::squeezed("4 20 1 0.1508")), qPrintable(last));
}

void CompareCommandTest::gainsKeepTheirSizeInNarrowColumns()
{
    // Every scale at once: the columns are at their narrowest, and a gain in
    // m³ per thousand board feet no longer fits one line.
    const QString pdf = m_db->folder() + QStringLiteral("/narrow.pdf");
    const Run run = runProgram({"--database", m_db->path(), "--compare-scales", test::compareOrder,
                                "--scales", "jas,jas-us,gost,brereton,hoppus,hoppus-ft,doyle,scribner,intl",
                                "--output", pdf});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out + QString::number(run.exitCode)));
    const QList<test::PdfWord> words = test::pdfWords(pdf, 1);
    const auto wordOf = [&words](const QString &text) -> const test::PdfWord * {
        for (const test::PdfWord &word : words) {
            if (word.text == text)
                return &word;
        }
        return nullptr;
    };
    const test::PdfWord *doyle = wordOf(QStringLiteral("9.908"));
    const test::PdfWord *jas = wordOf(QStringLiteral("-11.88%"));
    QVERIFY2(doyle && jas, "the Doyle and JAS gains are not on the sheet");
    // As large as a gain that fits its line...
    QVERIFY2(qAbs(doyle->mm.height() - jas->mm.height()) < 0.1,
             qPrintable(QStringLiteral("%1 mm against %2 mm").arg(doyle->mm.height()).arg(jas->mm.height())));
    // ...with its unit whole on the next line of the same cell.
    QStringList below;
    for (const test::PdfWord &word : words) {
        if (qAbs(word.mm.right() - doyle->mm.right()) < 0.5 && word.mm.top() > doyle->mm.top() + 0.5
            && word.mm.top() < doyle->mm.bottom() + doyle->mm.height())
            below << word.text;
    }
    QCOMPARE(below, QStringList{QStringLiteral("m³/千板英尺")});
}

void CompareCommandTest::errorsExitWithTheirCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown order") << QStringList{"--compare-scales", "YM-无"} << 1
                                   << "没有编号为“YM-无”的订单";
    QTest::newRow("sawn order") << QStringList{"--compare-scales", "JC-C2"} << 1 << "锯材订单";
    QTest::newRow("unknown scale") << QStringList{"--compare-scales", "YM-C1", "--scales", "jas,abc"}
                                   << 2 << "未知的尺规“abc”";
    QTest::newRow("scale twice") << QStringList{"--compare-scales", "YM-C1", "--scales", "jas,jas"}
                                 << 2 << "尺规“jas”重复";
    QTest::newRow("scales alone") << QStringList{"--scales", "jas"} << 2 << "--compare-scales";
    QTest::newRow("with another command") << QStringList{"--compare-scales", "YM-C1", "--stats"}
                                          << 2 << "不能与";
}

void CompareCommandTest::errorsExitWithTheirCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = runProgram(QStringList{"--database", m_db->path()} + arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

QTEST_GUILESS_MAIN(CompareCommandTest)
#include "test_compare_command.moc"
