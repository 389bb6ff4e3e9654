#include "rules/LogRule.h"
#include "rules/scales/Scale.h"

#include <QFile>
#include <QTest>
#include <cmath>
#include <limits>

using namespace tesvane::rules;
using namespace tesvane::rules::scales;

class ScalesTest : public QObject
{
    Q_OBJECT

private slots:
    void namesAreFixed();
    void publishedCells_data();
    void publishedCells();
    void gostCellsOfIndependentCopies();
    void classing_data();
    void classing();
    void gbIsTheTallyRule_data();
    void gbIsTheTallyRule();
    void everyScaleRefusesImpossibleSizes();
    void refusals_data();
    void refusals();

private:
    static QString volumeText(const QString &scale, double length, double diameter);
};

QString ScalesTest::volumeText(const QString &scale, double length, double diameter)
{
    const Scale *s = findScale(scale);
    if (!s)
        return QStringLiteral("no scale ") + scale;
    const ScaleVolume v = s->pieceVolume(length, diameter);
    return v.ok ? v.text() : QStringLiteral("refused: ") + v.error;
}

void ScalesTest::namesAreFixed()
{
    // The comparison, its sheet and the command line address scales by
    // these names, in this order.
    QStringList names;
    for (const Scale *s : allScales())
        names.append(s->info().name);
    QCOMPARE(names, QStringList({"gb", "jas", "jas-us", "gost", "brereton", "hoppus", "hoppus-ft", "doyle",
                                 "scribner", "intl"}));
    QCOMPARE(findScale(QStringLiteral("GOST")), nullptr);
    QCOMPARE(findScale(QString()), nullptr);
}

void ScalesTest::publishedCells_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<QString>("expected");

    // JAS: the worked examples of the scale's description (D²·L/10000 below
    // 6 m, (D + (L′−4)/2)²·L/10000 from 6 m, 3 decimals half up).
    QTest::newRow("jas 3.9 m 16 cm") << "jas" << 3.9 << 16.0 << "0.100";
    QTest::newRow("jas 3.9 m 20 cm") << "jas" << 3.9 << 20.0 << "0.156";
    QTest::newRow("jas 3.9 m 24 cm") << "jas" << 3.9 << 24.0 << "0.225";
    QTest::newRow("jas 3.9 m 30 cm") << "jas" << 3.9 << 30.0 << "0.351";
    QTest::newRow("jas 3.9 m 40 cm") << "jas" << 3.9 << 40.0 << "0.624";
    QTest::newRow("jas 5.9 m 16 cm") << "jas" << 5.9 << 16.0 << "0.151";
    QTest::newRow("jas 5.9 m 20 cm") << "jas" << 5.9 << 20.0 << "0.236";
    QTest::newRow("jas 5.9 m 24 cm") << "jas" << 5.9 << 24.0 << "0.340";
    QTest::newRow("jas 5.9 m 30 cm") << "jas" << 5.9 << 30.0 << "0.531";
    QTest::newRow("jas 5.9 m 40 cm") << "jas" << 5.9 << 40.0 << "0.944";
    QTest::newRow("jas 11.8 m 16 cm") << "jas" << 11.8 << 16.0 << "0.449";
    // Revised JAS for North American logs, published example (× 0.6 up to 28 cm).
    QTest::newRow("jas-us 13.4 m 26 cm") << "jas-us" << 13.4 << 26.0 << "1.104";
    QTest::newRow("jas-us 10.4 m 35 cm") << "jas-us" << 10.4 << 35.0 << "1.455";  // × 0.8
    // GOST 2708-75 Table 1 cells as published.
    QTest::newRow("gost 4.0 m 14 cm") << "gost" << 4.0 << 14.0 << "0.073";
    QTest::newRow("gost 4.0 m 20 cm") << "gost" << 4.0 << 20.0 << "0.147";
    QTest::newRow("gost 4.0 m 30 cm") << "gost" << 4.0 << 30.0 << "0.33";
    QTest::newRow("gost 6.0 m 14 cm") << "gost" << 6.0 << 14.0 << "0.123";
    QTest::newRow("gost 6.0 m 20 cm") << "gost" << 6.0 << 20.0 << "0.23";
    QTest::newRow("gost 6.0 m 30 cm") << "gost" << 6.0 << 30.0 << "0.52";
    QTest::newRow("gost 4.8 m 18 cm") << "gost" << 4.8 << 18.0 << "0.150";
    QTest::newRow("gost 4.8 m 34 cm") << "gost" << 4.8 << 34.0 << "0.52";
    QTest::newRow("gost 3.0 m 26 cm") << "gost" << 3.0 << 26.0 << "0.185";
    // Brereton and Hoppus worked examples.
    QTest::newRow("brereton 4 m 30 cm") << "brereton" << 4.0 << 30.0 << "0.283";
    QTest::newRow("brereton 12 m 60 cm") << "brereton" << 12.0 << 60.0 << "3.393";
    QTest::newRow("hoppus 6 m G 150 cm") << "hoppus" << 6.0 << 150.0 << "0.844";
    QTest::newRow("hoppus-ft 10 ft G 48 in") << "hoppus-ft" << 10.0 << 48.0 << "10.00";
    // US rules: the 16-ft column of the published log-rule tables.
    QTest::newRow("doyle 16 ft 8 in") << "doyle" << 16.0 << 8.0 << "16";
    QTest::newRow("doyle 16 ft 12 in") << "doyle" << 16.0 << 12.0 << "64";
    QTest::newRow("doyle 16 ft 20 in") << "doyle" << 16.0 << 20.0 << "256";
    QTest::newRow("scribner 16 ft 6 in") << "scribner" << 16.0 << 6.0 << "2";
    QTest::newRow("scribner 16 ft 10 in") << "scribner" << 16.0 << 10.0 << "6";
    QTest::newRow("scribner 16 ft 16 in") << "scribner" << 16.0 << 16.0 << "16";
    QTest::newRow("scribner 16 ft 20 in") << "scribner" << 16.0 << 20.0 << "28";
    QTest::newRow("scribner 16 ft 30 in") << "scribner" << 16.0 << 30.0 << "66";
    // "A 10-inch log, for all lengths from 8 through 12 feet, contains 30
    // board feet": 12 ft is one of the table's corrected cells.
    QTest::newRow("scribner 8 ft 10 in") << "scribner" << 8.0 << 10.0 << "3";
    QTest::newRow("scribner 12 ft 10 in") << "scribner" << 12.0 << 10.0 << "3";
    QTest::newRow("intl 16 ft 6 in") << "intl" << 16.0 << 6.0 << "20";
    QTest::newRow("intl 16 ft 10 in") << "intl" << 16.0 << 10.0 << "65";
    QTest::newRow("intl 16 ft 16 in") << "intl" << 16.0 << 16.0 << "180";
    QTest::newRow("intl 16 ft 20 in") << "intl" << 16.0 << 20.0 << "290";
    QTest::newRow("intl 16 ft 24 in") << "intl" << 16.0 << 24.0 << "425";
}

void ScalesTest::publishedCells()
{
    QFETCH(QString, scale);
    QFETCH(double, length);
    QFETCH(double, diameter);
    QFETCH(QString, expected);
    QCOMPARE(volumeText(scale, length, diameter), expected);
}

void ScalesTest::gostCellsOfIndependentCopies()
{
    // Every cell of GOST 2708-75 Table 1 that a copy independent of the
    // embedded one prints (the file names the copies).
    QFile file(QFINDTESTDATA("fixtures/gost-2708-75-confirmed.txt"));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    const Scale *gost = findScale(QStringLiteral("gost"));
    QVERIFY(gost);
    int cells = 0;
    QStringList wrong;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u';');
        QCOMPARE(parts.size(), 4);
        const auto printed = Fixed4::fromText(parts.at(2));
        QVERIFY2(printed, qPrintable(line));
        const ScaleVolume v = gost->pieceVolume(parts.at(0).toDouble(), parts.at(1).toDouble());
        if (!v.ok || v.volume != *printed)
            wrong << line + QStringLiteral(" gives ") + (v.ok ? v.text() : v.error);
        ++cells;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QVERIFY2(cells > 500, "the fixture was not read whole");
}

void ScalesTest::classing_data()
{
    // Measured sizes: each scale classes them before its formula or table.
    // Expected values worked by hand from the class the rule names.
    QTest::addColumn<QString>("scale");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<QString>("expected");

    // JAS diameter: below 14 cm down to whole cm, from 14 cm down to even cm.
    QTest::newRow("jas 13.9 cm is 13") << "jas" << 3.9 << 13.9 << "0.066";  // 13²·3.9
    QTest::newRow("jas 15.9 cm is 14") << "jas" << 3.9 << 15.9 << "0.076";  // 14²·3.9
    QTest::newRow("jas 17.3 cm is 16") << "jas" << 3.9 << 17.3 << "0.100";
    // JAS length: rounded down to its class; 3.65 m is one; the taper
    // allowance starts at 6 m.
    QTest::newRow("jas 3.99 m is 3.9") << "jas" << 3.99 << 16.0 << "0.100";
    QTest::newRow("jas 3.68 m is 3.65") << "jas" << 3.68 << 16.0 << "0.093";  // 16²·3.65
    QTest::newRow("jas 5.99 m is 5.9") << "jas" << 5.99 << 16.0 << "0.151";
    QTest::newRow("jas 6.19 m is 6.1") << "jas" << 6.19 << 16.0 << "0.176";  // 17²·6.1
    QTest::newRow("jas 6 m adds the taper") << "jas" << 6.0 << 16.0 << "0.173";  // 17²·6
    // jas-us: whole cm down; × 0.6 below 30 cm (30.8²·10.4), × 0.8 from 30
    // (32.4²·10.4).
    QTest::newRow("jas-us 29.9 cm is 29") << "jas-us" << 10.4 << 29.9 << "0.987";
    QTest::newRow("jas-us 30 cm") << "jas-us" << 10.4 << 30.0 << "1.092";
    // GOST 2292-88: 2 cm classes from 14 cm, a remainder of 1 cm or more up.
    QTest::newRow("gost 14.99 cm is 14") << "gost" << 4.0 << 14.99 << "0.073";
    QTest::newRow("gost 15.0 cm is 16") << "gost" << 4.0 << 15.0 << "0.095";
    QTest::newRow("gost 21.0 cm is 22") << "gost" << 4.0 << 21.0 << "0.178";
    QTest::newRow("gost 13.4 cm is 13") << "gost" << 4.0 << 13.4 << "0.062";
    QTest::newRow("gost 13.5 cm is 14") << "gost" << 4.0 << 13.5 << "0.073";
    QTest::newRow("gost 4.09 m is 4.0") << "gost" << 4.09 << 20.0 << "0.147";
    QTest::newRow("gost 3.0 m 3 cm, 4 decimals") << "gost" << 3.0 << 3.0 << "0.0045";
    // US scalers: nearest inch with halves down, whole feet down.
    QTest::newRow("doyle 20.5 in is 20") << "doyle" << 16.0 << 20.5 << "256";
    QTest::newRow("doyle 20.51 in is 21") << "doyle" << 16.0 << 20.51 << "289";
    QTest::newRow("doyle 16.9 ft is 16") << "doyle" << 16.9 << 20.0 << "256";
    QTest::newRow("intl 16.5 in is 16") << "intl" << 16.0 << 16.5 << "180";
}

void ScalesTest::classing()
{
    QFETCH(QString, scale);
    QFETCH(double, length);
    QFETCH(double, diameter);
    QFETCH(QString, expected);
    QCOMPARE(volumeText(scale, length, diameter), expected);
}

void ScalesTest::gbIsTheTallyRule_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("diameter");
    QTest::newRow("4 m 20 cm") << 4.0 << 20.0;
    QTest::newRow("2 m 4 cm") << 2.0 << 4.0;
    QTest::newRow("12 m 30 cm") << 12.0 << 30.0;
    QTest::newRow("1.5 m 8 cm") << 1.5 << 8.0;
    QTest::newRow("6.6 m 11 cm") << 6.6 << 11.0;
}

void ScalesTest::gbIsTheTallyRule()
{
    // The comparison's GB column must equal what a tally line stores.
    QFETCH(double, length);
    QFETCH(double, diameter);
    const RuleResult tally = logRule(QString::number(length), QString::number(diameter), QStringLiteral("1"),
                                     QStringLiteral("1"));
    QVERIFY(tally.ok);
    const ScaleVolume v = findScale(QStringLiteral("gb"))->pieceVolume(length, diameter);
    QVERIFY2(v.ok, qPrintable(v.error));
    QCOMPARE(v.volume, Fixed4::fromText(tally.pieceVolumeText).value());
    QCOMPARE(v.decimals, 4);
}

void ScalesTest::everyScaleRefusesImpossibleSizes()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QList<QPair<double, double>> sizes{{0, 20}, {4, 0}, {-4, 20}, {4, -20}, {nan, 20}, {4, nan},
                                             {inf, 20}, {4, inf}, {-0.0, 20}};
    for (const Scale *s : allScales()) {
        for (const auto &[length, diameter] : sizes) {
            const ScaleVolume v = s->pieceVolume(length, diameter);
            QVERIFY2(!v.ok, qPrintable(s->info().name + QStringLiteral(" took %1 × %2").arg(length).arg(diameter)));
            QVERIFY(!v.error.isEmpty());
        }
    }
}

void ScalesTest::refusals_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<QString>("reason");

    QTest::newRow("gost over 9.5 m") << "gost" << 9.6 << 20.0 << "1.0 至 9.5 米";
    QTest::newRow("gost under 1 m") << "gost" << 0.99 << 20.0 << "1.0 至 9.5 米";
    QTest::newRow("gost over 120 cm") << "gost" << 4.0 << 121.0 << "3 至 120 厘米";
    QTest::newRow("gost under 3 cm") << "gost" << 4.0 << 2.4 << "3 至 120 厘米";
    QTest::newRow("gost no cell at 1 m 4 cm") << "gost" << 1.0 << 4.0 << "没有 1.0 米 × 4 厘米";
    QTest::newRow("gost misprinted cell") << "gost" << 5.3 << 18.0 << "5.3 米 × 18 厘米";
    QTest::newRow("gost typo of circulating copies") << "gost" << 4.5 << 86.0 << "4.5 米 × 86 厘米";
    QTest::newRow("gost copies differ") << "gost" << 3.3 << 74.0 << "3.3 米 × 74 厘米";
    QTest::newRow("doyle under 4 in") << "doyle" << 16.0 << 3.0 << "4 英寸";
    QTest::newRow("intl under 4 in") << "intl" << 16.0 << 3.4 << "4 英寸";
    QTest::newRow("scribner over 120 in") << "scribner" << 16.0 << 121.0 << "1 至 120 英寸";
    QTest::newRow("scribner over 40 ft") << "scribner" << 41.0 << 16.0 << "40 英尺";
    QTest::newRow("us length under 1 ft") << "doyle" << 0.9 << 16.0 << "1 英尺";
    QTest::newRow("gb below 4 cm at 2-10 m") << "gb" << 4.0 << 3.0 << "0.0001";
    // The measurement itself: the length is named before the diameter, the
    // girth by its own name.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("both bad, the length first") << "jas" << -1.0 << nan << "长度必须大于 0";
    QTest::newRow("diameter not a number") << "brereton" << 4.0 << nan << "直径不是有效的数";
    QTest::newRow("girth below zero") << "hoppus" << 6.0 << -150.0 << "围长必须大于 0";
    QTest::newRow("beyond any log") << "gost" << 1e6 << 20.0 << "长度过大";
    QTest::newRow("below a ten-thousandth") << "doyle" << 16.0 << 0.00004 << "径级必须大于 0";
    QTest::newRow("scribner under 1 in") << "scribner" << 16.0 << 0.5 << "1 英寸";
}

void ScalesTest::refusals()
{
    QFETCH(QString, scale);
    QFETCH(double, length);
    QFETCH(double, diameter);
    QFETCH(QString, reason);
    const ScaleVolume v = findScale(scale)->pieceVolume(length, diameter);
    QVERIFY2(!v.ok, qPrintable(v.text()));
    QVERIFY2(v.error.contains(reason), qPrintable(v.error));
}

QTEST_GUILESS_MAIN(ScalesTest)
#include "tst_scales.moc"
