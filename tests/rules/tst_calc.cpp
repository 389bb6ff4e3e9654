#include "ProgramRun.h"
#include "rules/LogRule.h"
#include "rules/SawnRule.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace tesvane::rules;

class CalcTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void batchMode();
    void batchOfGoodCasesSucceeds();
    void batchTextsAreTheRulesTexts();
    void singleMode_data();
    void singleMode();
    void scaleList();
    void batchScaleLines();
    void fullDiskIsAFailure_data();
    void fullDiskIsAFailure();

private:
    using Run = tesvane::test::ProgramRun;
    static Run run(const QStringList &arguments, const QByteArray &input = QByteArray());
};

void CalcTest::initTestCase()
{
    const QString buildDir = qEnvironmentVariable("TESVANE_BUILD_DIR");
    QVERIFY2(!buildDir.isEmpty(), "TESVANE_BUILD_DIR is not set: run through ctest");
    const QString program = buildDir + QStringLiteral("/tesvane-calc");
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
}

CalcTest::Run CalcTest::run(const QStringList &arguments, const QByteArray &input)
{
    return tesvane::test::runBuiltProgram(QStringLiteral("tesvane-calc"), arguments, input);
}

void CalcTest::batchMode()
{
    const QByteArray input = "log 4 20 3 1200\n"
                             "sawn 3.3 13 7 3 1000\n"
                             "log 6 3 1 1000\n"                  // no formula below 4 cm
                             "log\t4  20\t\t0   1200\r\n"          // tabs, runs of blanks, CRLF; count 0
                             "sawn 6 20 20 1 0\n"                // price 0: empty value field
                             "log 4 长(M) 1 1\n"
                             "\n"
                             "timber 4 20 3 1200\n"
                             "sawn 4 20 5 10\n"
                             "log 12 30 1 1500\n"
                             "sawn 4 20 5 -10 1500";             // last line without a newline
    const Run result = run({}, input);
    QCOMPARE(result.exitCode, 1);
    const QStringList lines = result.out.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 12); // eleven lines, each ended by a newline
    QCOMPARE(lines[0], QStringLiteral(".1602\t0.4806\t576.72"));
    QCOMPARE(lines[1], QStringLiteral(".0901\t90.09"));
    QVERIFY2(lines[2].startsWith(QStringLiteral("error\t")) && lines[2].contains(QStringLiteral("4 厘米")),
             qPrintable(lines[2]));
    QCOMPARE(lines[3], QStringLiteral(".1602\t\t"));
    QCOMPARE(lines[4], QStringLiteral(".24\t"));
    QCOMPARE(lines[5], QStringLiteral("error\t径级“长(M)”不是有效的数字。"));
    QVERIFY(lines[6].startsWith(QStringLiteral("error\t")));
    QVERIFY2(lines[7].startsWith(QStringLiteral("error\t")) && lines[7].contains(QStringLiteral("timber")),
             qPrintable(lines[7]));
    QVERIFY(lines[8].startsWith(QStringLiteral("error\t")));
    QCOMPARE(lines[9], QStringLiteral("1.2442\t1.2442\t1866.3"));
    QCOMPARE(lines[10], QStringLiteral("error\t根数“-10”不能为负数。"));
    QCOMPARE(lines[11], QString());
    QVERIFY(result.err.isEmpty());
}

void CalcTest::batchOfGoodCasesSucceeds()
{
    const Run result = run({}, "log 10 14 2 1000\nsawn 4 15 3 7 2000\n");
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QStringLiteral(".3011\t0.6022\t602.2\n.126\t252\n"));

    const Run empty = run({}, QByteArray());
    QCOMPARE(empty.exitCode, 0);
    QVERIFY(empty.out.isEmpty());

    // More input than one read takes: lines cut by a read boundary come out whole.
    const int count = 6000;
    const Run many = run({}, QByteArray("log 10 14 2 1000\n").repeated(count));
    QCOMPARE(many.exitCode, 0);
    QCOMPARE(many.out, QStringLiteral(".3011\t0.6022\t602.2\n").repeated(count));
}

void CalcTest::batchTextsAreTheRulesTexts()
{
    // A spread of sizes across every formula, sent through the program and
    // through the rules in this process: the texts must agree line by line.
    QByteArray input;
    QList<RuleResult> expected;
    QList<bool> isLog;
    for (int i = 0; i < 600; ++i) {
        const QString L = QString::number(0.5 + (i % 23) * 0.5);
        const QString D = QString::number(2 + (i * 7) % 45) + (i % 3 ? QString() : QStringLiteral(".5"));
        const QString H = QString::number(1 + i % 12);
        const QString N = QString::number(i % 17);
        const QString P = QString::number(300 + (i * 37) % 2000) + QStringLiteral(".25");
        if (i % 2 == 0) {
            input += QStringLiteral("log %1 %2 %3 %4\n").arg(L, D, N, P).toUtf8();
            expected.append(logRule(L, D, N, P));
            isLog.append(true);
        } else {
            input += QStringLiteral("sawn %1 %2 %3 %4 %5\n").arg(L, D, H, N, P).toUtf8();
            expected.append(sawnRule(L, D, H, N, P));
            isLog.append(false);
        }
    }
    const Run result = run({}, input);
    const QStringList lines = result.out.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), expected.size() + 1);
    bool anyFailed = false;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const RuleResult &r = expected[i];
        QString line;
        if (!r.ok)
            line = QStringLiteral("error\t") + r.error;
        else if (isLog[i])
            line = r.pieceVolumeText + QLatin1Char('\t') + r.volumeText + QLatin1Char('\t') + r.valueText;
        else
            line = r.volumeText + QLatin1Char('\t') + r.valueText;
        anyFailed = anyFailed || !r.ok;
        QCOMPARE(lines[i], line);
    }
    QVERIFY(anyFailed); // the spread includes diameters below 4 cm
    QCOMPARE(result.exitCode, 1);
}

void CalcTest::singleMode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("errPart");

    QTest::newRow("log") << QStringList{"log", "4", "20", "3", "1200"} << 0
                         << ".1602\t0.4806\t576.72\n" << "";
    QTest::newRow("sawn") << QStringList{"sawn", "4", "20", "5", "10", "1500"} << 0 << ".4\t600\n" << "";
    QTest::newRow("empty results stay fields") << QStringList{"log", "4", "20", "0", "1200"} << 0
                                               << ".1602\t\t\n" << "";
    QTest::newRow("length .5") << QStringList{"log", ".5", "30", "4", "1000"} << 0
                               << ".0366\t0.1464\t146.4\n" << "";
    QTest::newRow("rule fails") << QStringList{"log", "6", "3", "1", "1000"} << 1 << "" << "4 厘米";
    QTest::newRow("not a number") << QStringList{"sawn", "4", "1,5", "5", "10", "1500"} << 1 << ""
                                  << "宽度“1,5”不是有效的数字";
    QTest::newRow("empty argument") << QStringList{"log", "4", "20", "", "1200"} << 1 << "" << "根数为空";
    // The window takes no minus sign: neither does the calculator.
    QTest::newRow("negative length") << QStringList{"log", "-6", "20", "3", "1200"} << 1 << ""
                                     << "长度“-6”不能为负数";
    QTest::newRow("negative diameter") << QStringList{"log", "6", "-20", "3", "1200"} << 1 << ""
                                       << "径级“-20”不能为负数";
    QTest::newRow("negative count") << QStringList{"log", "6", "20", "-3", "1200"} << 1 << ""
                                    << "根数“-3”不能为负数";
    QTest::newRow("negative price") << QStringList{"sawn", "4", "20", "5", "10", "-1500"} << 1 << ""
                                    << "单价“-1500”不能为负数";
    QTest::newRow("negative width") << QStringList{"sawn", "4", "-2e1", "5", "10", "1500"} << 1 << ""
                                    << "宽度“-2e1”不能为负数";
    QTest::newRow("negative height") << QStringList{"sawn", "4", "20", "-.5", "10", "1500"} << 1 << ""
                                     << "高度“-.5”不能为负数";
    QTest::newRow("minus zero") << QStringList{"log", "4", "20", "-0", "1200"} << 1 << ""
                                << "根数“-0”不能为负数";
    // Pieces are whole; a sawn piece without a size has no volume.
    QTest::newRow("fractional log count") << QStringList{"log", "4", "20", "10.5", "1000"} << 1 << ""
                                          << "根数“10.5”必须是整数";
    QTest::newRow("fractional sawn count") << QStringList{"sawn", "4", "20", "5", "2.5", "1500"} << 1
                                           << "" << "根数“2.5”必须是整数";
    QTest::newRow("whole count with a point") << QStringList{"log", "4", "20", "3.0", "1200"} << 0
                                              << ".1602\t0.4806\t576.72\n" << "";
    QTest::newRow("zero length") << QStringList{"sawn", "0", "20", "5", "10", "1500"} << 1 << ""
                                 << "长度“0”为 0";
    QTest::newRow("zero width") << QStringList{"sawn", "4", "0.0", "5", "10", "1500"} << 1 << ""
                                << "宽度“0.0”为 0";
    QTest::newRow("zero height") << QStringList{"sawn", "4", "20", "0", "10", "1500"} << 1 << ""
                                 << "高度“0”为 0";
    // Echoed input cannot send escape sequences to the terminal.
    QTest::newRow("control characters echoed") << QStringList{"log", "4", "2\x1b[31m0\r", "3", "1200"} << 1
                                               << "" << "径级“2?[31m0?”";
    QTest::newRow("too few") << QStringList{"log", "4", "20", "3"} << 2 << "" << "用法";
    QTest::newRow("too many") << QStringList{"sawn", "4", "20", "5", "10", "1500", "9"} << 2 << "" << "用法";
    QTest::newRow("unknown kind") << QStringList{"board", "4", "20", "5", "10"} << 2 << "" << "用法";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "<usage>" << "";

    // Scales: one log and N logs in the scale's unit and published decimals.
    QTest::newRow("scale jas") << QStringList{"scale", "jas", "3.9", "16"} << 0 << "0.100\t0.100\n" << "";
    QTest::newRow("scale jas N") << QStringList{"scale", "jas", "5.9", "30", "3"} << 0 << "0.531\t1.593\n" << "";
    QTest::newRow("scale gost") << QStringList{"scale", "gost", "6", "30", "7"} << 0 << "0.52\t3.64\n" << "";
    QTest::newRow("scale gost 4 decimals") << QStringList{"scale", "gost", "3", "3", "10"} << 0
                                           << "0.0045\t0.0450\n" << "";
    QTest::newRow("scale hoppus-ft") << QStringList{"scale", "hoppus-ft", "10", "48", "2"} << 0
                                     << "10.00\t20.00\n" << "";
    QTest::newRow("scale scribner") << QStringList{"scale", "scribner", "16", "16", "10"} << 0 << "16\t160\n" << "";
    QTest::newRow("scale gb") << QStringList{"scale", "gb", "4", "20", "3"} << 0 << "0.1602\t0.4806\n" << "";
    QTest::newRow("scale none") << QStringList{"scale", "intl", "16", "16", "0"} << 0 << "180\t0\n" << "";
    QTest::newRow("scale outside table") << QStringList{"scale", "gost", "9.6", "20"} << 1 << "" << "1.0 至 9.5 米";
    QTest::newRow("scale negative") << QStringList{"scale", "jas", "-3.9", "16"} << 1 << "" << "长度必须大于 0";
    QTest::newRow("scale not a number") << QStringList{"scale", "doyle", "16", "x"} << 1 << "" << "径级“x”不是数";
    QTest::newRow("scale nan") << QStringList{"scale", "brereton", "nan", "30"} << 1 << "" << "长度“nan”不是数";
    // The largest logs the board-foot rules take come past ten-thousandths.
    QTest::newRow("scale doyle past range") << QStringList{"scale", "doyle", "15000", "999999"} << 1 << ""
                                            << "总材积过大";
    QTest::newRow("scale intl past range") << QStringList{"scale", "intl", "999999", "130000"} << 1 << ""
                                           << "总材积过大";
    QTest::newRow("scale part log") << QStringList{"scale", "jas", "3.9", "16", "1.5"} << 1 << "" << "非负整数";
    QTest::newRow("scale unknown") << QStringList{"scale", "smalian", "4", "20"} << 2 << "" << "gb、jas";
    QTest::newRow("scale too few") << QStringList{"scale", "jas", "4"} << 2 << "" << "用法";
}

void CalcTest::singleMode()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errPart);

    const Run result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    if (out == QLatin1String("<usage>")) {
        QVERIFY(result.out.contains(QStringLiteral("tesvane-calc log L D N P")));
    } else {
        QCOMPARE(result.out, out);
    }
    if (errPart.isEmpty())
        QVERIFY(result.err.isEmpty());
    else
        QVERIFY2(result.err.contains(errPart), qPrintable(result.err));
    QVERIFY2(!result.err.contains(QChar(0x1b)), qPrintable(result.err));
}

void CalcTest::scaleList()
{
    const Run result = run({QStringLiteral("scales")});
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 10);
    QVERIFY2(lines[0].startsWith(QStringLiteral("gb\t")), qPrintable(lines[0]));
    const QString hoppus = lines.filter(QRegularExpression(QStringLiteral("^hoppus\t"))).value(0);
    QVERIFY2(hoppus.contains(QStringLiteral("围长")) && hoppus.contains(QStringLiteral("m³")), qPrintable(hoppus));
    const QString scribner = lines.filter(QRegularExpression(QStringLiteral("^scribner\t"))).value(0);
    QVERIFY2(scribner.contains(QStringLiteral("L ft")) && scribner.contains(QStringLiteral("十板英尺")),
             qPrintable(scribner));
}

void CalcTest::batchScaleLines()
{
    const Run result = run({}, "scale jas 11.8 16 2\nscale gost 5.3 18\nlog 4 20 3 1200\nscale doyle 16 20\n");
    QCOMPARE(result.exitCode, 1);
    const QStringList lines = result.out.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral("0.449\t0.898"));
    QVERIFY2(lines[1].startsWith(QStringLiteral("error\tgost：")), qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral(".1602\t0.4806\t576.72"));
    QCOMPARE(lines[3], QStringLiteral("256\t256"));
}

void CalcTest::fullDiskIsAFailure_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("one case") << QStringList{"log", "4", "20", "3", "1200"} << QByteArray();
    QTest::newRow("scale list") << QStringList{"scales"} << QByteArray();
    QTest::newRow("help") << QStringList{"--help"} << QByteArray();
    // More than the output buffer holds, and a short run that only the
    // last flush writes.
    QTest::newRow("long batch") << QStringList() << QByteArray("log 4 20 3 1200\n").repeated(20000);
    QTest::newRow("short batch") << QStringList() << QByteArray("log 4 20 3 1200\n");
}

void CalcTest::fullDiskIsAFailure()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    const Run result = tesvane::test::runBuiltProgram(QStringLiteral("tesvane-calc"), arguments, input,
                                                      QStringLiteral("/dev/full"));
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("没有完整写出")), qPrintable(result.err));
}

QTEST_GUILESS_MAIN(CalcTest)
#include "tst_calc.moc"
