// The comparison of a stored order against the hand-worked fixture: every
// column's line volumes and totals, the gains and ratios over the lines a
// scale measured, the price conversion, the imperial reading of metric
// sizes, and the orders it cannot compare.
#include "CompareFixture.h"
#include "TestSupport.h"
#include "rules/SizeUnits.h"
#include "compare/StoredComparison.h"

#include <QtTest>
#include <limits>

using namespace tesvane;
using namespace tesvane::compare;

class ScaleComparisonTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void columnsHoldTheHandWorkedVolumes_data();
    void columnsHoldTheHandWorkedVolumes();
    void gainsCountOnlyTheMeasuredLines_data();
    void gainsCountOnlyTheMeasuredLines();
    void contractPriceBecomesAPricePerGbCubicMetre();
    void metricSizesReadAsAScalerReadsThem_data();
    void metricSizesReadAsAScalerReadsThem();
    void ordersThatCannotBeCompared_data();
    void ordersThatCannotBeCompared();
    void notesExplainWhatIsShown_data();
    void notesExplainWhatIsShown();
    void hugeLinesSaturateInsteadOfWrapping();

private:
    const CompareColumn *column(const QString &name) const;

    std::unique_ptr<test::TempDatabase> m_db;
    ScaleComparison m_comparison;
};

void ScaleComparisonTest::initTestCase()
{
    m_db = std::make_unique<test::TempDatabase>();
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    const QString error = test::fillCompareFixture(m_db->db());
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QString nameError;
    const auto scales = scalesNamed({"jas", "gost", "brereton", "doyle"}, &nameError);
    QVERIFY2(scales, qPrintable(nameError));
    LoadFailure failure = LoadFailure::Database;
    QString loadError;
    auto loaded = loadComparison(m_db->db(), test::compareOrder, *scales, &failure, &loadError);
    QVERIFY2(loaded, qPrintable(loadError));
    m_comparison = *loaded;
}

const CompareColumn *ScaleComparisonTest::column(const QString &name) const
{
    for (const CompareColumn &each : m_comparison.columns) {
        if (each.name == name)
            return &each;
    }
    return nullptr;
}

void ScaleComparisonTest::columnsHoldTheHandWorkedVolumes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("lines"); // empty: refused
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("refused");

    QTest::newRow("stored gb") << "gb" << QStringList{"0.4524", "1.0700", "0.3004", "0.2876"}
                               << "2.1104" << 0;
    QTest::newRow("jas") << "jas" << QStringList{"0.480", "1.154", "0.312", "0.449"} << "2.395" << 0;
    QTest::newRow("gost, 11.8 m beyond the table")
        << "gost" << QStringList{"0.441", "1.04", "0.292", ""} << "1.773" << 1;
    QTest::newRow("brereton") << "brereton" << QStringList{"0.378", "0.848", "0.248", "0.237"}
                              << "1.711" << 0;
    QTest::newRow("doyle in feet and inches") << "doyle" << QStringList{"39", "152", "12", "10"}
                                              << "213" << 0;
}

void ScaleComparisonTest::columnsHoldTheHandWorkedVolumes()
{
    QFETCH(QString, name);
    QFETCH(QStringList, lines);
    QFETCH(QString, total);
    QFETCH(int, refused);

    const CompareColumn *found = column(name);
    QVERIFY(found);
    QStringList texts;
    for (const CompareCell &cell : found->cells) {
        texts << cell.text();
        // A refused line says why.
        QCOMPARE(cell.reason.isEmpty(), cell.measured);
    }
    QCOMPARE(texts, lines);
    QCOMPARE(found->totalText(), total);
    QCOMPARE(found->refusedLines, refused);
    QCOMPARE(m_comparison.totalPieces, qint64(10));
    QCOMPARE(m_comparison.customer, QStringLiteral("王老板"));
    QCOMPARE(m_comparison.company, QStringLiteral("林海木业"));
}

void ScaleComparisonTest::gainsCountOnlyTheMeasuredLines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gbOfMeasured");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("gain");

    QTest::newRow("gb") << "gb" << "2.1104" << "1.0000" << "";
    QTest::newRow("jas gives more than gb") << "jas" << "2.1104" << "0.8812" << "-11.88%";
    // 1.8228 / 1.773, not 2.1104 / 1.773: the 11.8 m line is not in GOST's
    // total, so its GB volume is not in the gain either.
    QTest::newRow("gost without its refused line") << "gost" << "1.8228" << "1.0281" << "+2.81%";
    QTest::newRow("brereton") << "brereton" << "2.1104" << "1.2334" << "+23.34%";
    // No ratio of m³ to board feet.
    QTest::newRow("doyle per 1000 bd ft") << "doyle" << "2.1104" << ""
                                          << "9.908 m³/千板英尺";
}

void ScaleComparisonTest::gainsCountOnlyTheMeasuredLines()
{
    QFETCH(QString, name);
    QFETCH(QString, gbOfMeasured);
    QFETCH(QString, ratio);
    QFETCH(QString, gain);

    const CompareColumn *found = column(name);
    QVERIFY(found);
    QCOMPARE(found->gbOfMeasured.fixedText(4), gbOfMeasured);
    const auto gbRatio = found->gbRatio();
    QCOMPARE(gbRatio ? QString::number(*gbRatio, 'f', 4) : QString(), ratio);
    QCOMPARE(gainText(found->gain()), gain);
}

void ScaleComparisonTest::contractPriceBecomesAPricePerGbCubicMetre()
{
    for (const char *name : {"jas", "doyle", "gost"})
        QVERIFY2(column(QLatin1String(name)), name);
    // 100 per JAS m³ buys 2.395 JAS m³ = 2.1104 GB m³: 239.50 / 2.1104.
    const auto jas = column(QStringLiteral("jas"))->gbPriceFor(100);
    QVERIFY(jas);
    QCOMPARE(QString::number(*jas, 'f', 2), QStringLiteral("113.49"));
    // 500 per 1,000 bd ft buys 213 bd ft: 106.50 / 2.1104.
    const auto doyle = column(QStringLiteral("doyle"))->gbPriceFor(500);
    QVERIFY(doyle);
    QCOMPARE(QString::number(*doyle, 'f', 2), QStringLiteral("50.46"));
    // GOST's 1.773 m³ are the logs of 1.8228 GB m³.
    const auto gost = column(QStringLiteral("gost"))->gbPriceFor(100);
    QVERIFY(gost);
    QCOMPARE(QString::number(*gost, 'f', 2), QStringLiteral("97.27"));
}

void ScaleComparisonTest::metricSizesReadAsAScalerReadsThem_data()
{
    QTest::addColumn<double>("metres");
    QTest::addColumn<int>("feet");
    QTest::addColumn<double>("centimetres");
    QTest::addColumn<int>("inches");

    // 16 ft is exactly 4.8768 m; 5.5 in is 13.97 cm and goes down.
    QTest::newRow("exactly 16 ft, 5 in") << 4.8768 << 16 << 12.7 << 5;
    QTest::newRow("just under 16 ft, half inch down") << 4.87 << 15 << 13.97 << 5;
    QTest::newRow("4 m, 14 cm") << 4.0 << 13 << 14.0 << 6;
    QTest::newRow("11.8 m, 16 cm") << 11.8 << 38 << 16.0 << 6;
    QTest::newRow("nothing") << 0.0 << 0 << 0.0 << 0;
}

void ScaleComparisonTest::metricSizesReadAsAScalerReadsThem()
{
    QFETCH(double, metres);
    QFETCH(int, feet);
    QFETCH(double, centimetres);
    QFETCH(int, inches);
    QCOMPARE(rules::wholeFeet(metres), feet);
    QCOMPARE(rules::nearestInches(centimetres), inches);
}

void ScaleComparisonTest::ordersThatCannotBeCompared_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown") << "YM-无" << int(LoadFailure::NotFound) << "没有编号为“YM-无”的订单";
    QTest::newRow("sawn timber") << test::sawnCompareOrder << int(LoadFailure::SawnOrder)
                                 << "订单“JC-C2”是锯材订单，材积对照只用于原木订单";
}

void ScaleComparisonTest::ordersThatCannotBeCompared()
{
    QFETCH(QString, number);
    QFETCH(int, failure);
    QFETCH(QString, message);
    LoadFailure got = LoadFailure::None;
    QString error;
    QVERIFY(!loadComparison(m_db->db(), number, {}, &got, &error));
    QCOMPARE(int(got), failure);
    QCOMPARE(error, message);
}


void ScaleComparisonTest::notesExplainWhatIsShown_data()
{
    QTest::addColumn<QStringList>("scales");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("metric scales") << QStringList{"jas", "gost"}
                                   << QStringList{"（国标−尺规）÷尺规", "只与其计入的各行"}
                                   << QStringList{"霍普斯", "板英尺", "英制", "0.3048"};
    QTest::newRow("board feet only") << QStringList{"doyle"}
                                     << QStringList{"每千板英尺", "英制尺规", "只与其计入的各行"}
                                     << QStringList{"（国标−尺规）÷尺规", "霍普斯"};
    QTest::newRow("hoppus feet") << QStringList{"hoppus-ft"}
                                 << QStringList{"1 英尺 = 0.3048 米", "中围按圆木周长"}
                                 << QStringList{"每千板英尺"};
    QTest::newRow("no scale ticked") << QStringList{} << QStringList{"以本单所存的长、径"}
                                     << QStringList{"涨方", "只与其计入的各行"};
}

void ScaleComparisonTest::notesExplainWhatIsShown()
{
    QFETCH(QStringList, scales);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QString error;
    const auto chosen = scalesNamed(scales, &error);
    QVERIFY2(chosen, qPrintable(error));
    const QString notes =
        comparisonNotes(compareLines(m_comparison.lines, *chosen)).join(QLatin1Char('\n'));
    for (const QString &text : present)
        QVERIFY2(notes.contains(text), qPrintable(text + " missing from:\n" + notes));
    for (const QString &text : absent)
        QVERIFY2(!notes.contains(text), qPrintable(text + " wrongly in:\n" + notes));
}

void ScaleComparisonTest::hugeLinesSaturateInsteadOfWrapping()
{
    // A billion logs of 999,999 m × 999,999 cm: about 7.9·10^22 m³ by
    // Brereton, beyond the ten-thousandths 64 bits hold. The line and the
    // total stay at the top of the range, never wrap to a small or negative
    // figure.
    const QList<CompareLine> lines{{999999.0, 999999.0, 1000000000, 1.0, std::nullopt, {}},
                                   {4.0, 30.0, 1, 0.3, std::nullopt, {}}};
    QString error;
    const auto brereton = scalesNamed({"brereton"}, &error);
    QVERIFY2(brereton, qPrintable(error));
    const ScaleComparison huge = compareLines(lines, *brereton);
    const CompareColumn &column = huge.columns.last();
    QVERIFY(column.cells.at(0).measured);
    QCOMPARE(column.cells.at(0).volume.units(), std::numeric_limits<qint64>::max());
    QCOMPARE(column.total.units(), std::numeric_limits<qint64>::max());
}

QTEST_GUILESS_MAIN(ScaleComparisonTest)
#include "tst_scale_comparison.moc"
