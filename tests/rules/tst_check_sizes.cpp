#include "rules/CheckSizes.h"
#include "rules/SizeUnits.h"

#include <QTest>

using namespace tesvane::rules;

// National check sizes by the classing of GB/T 144, worked by hand from the
// published steps: measure to the centimetre (a part dropped); a length
// counts in a 0.2 m class down to 2 cm short of it; diameters from 14 cm in
// 2 cm classes, a remainder of 1 cm or more going up; below, whole cm.
class CheckSizesTest : public QObject
{
    Q_OBJECT
private slots:
    void lengths_data();
    void lengths();
    void diameters_data();
    void diameters();
    void conversionsAreExactWhereTheyCanBe();
    void givenSizesShownBesideALine_data();
    void givenSizesShownBesideALine();
};

void CheckSizesTest::lengths_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("centimetres"); // -1: no class
    QTest::newRow("on a class") << 4.0 << int(SizeUnit::Metre) << 400;
    QTest::newRow("2 cm short counts") << 3.98 << int(SizeUnit::Metre) << 400;
    QTest::newRow("3 cm short goes down") << 3.97 << int(SizeUnit::Metre) << 380;
    QTest::newRow("6 cm over stays") << 4.06 << int(SizeUnit::Metre) << 400;
    QTest::newRow("17 cm over stays") << 4.17 << int(SizeUnit::Metre) << 400;
    QTest::newRow("18 cm over is 2 cm short of 4.2") << 4.18 << int(SizeUnit::Metre) << 420;
    QTest::newRow("15 ft = 4.572 m") << 15.0 << int(SizeUnit::Foot) << 440;
    QTest::newRow("16 ft = 4.8768 m") << 16.0 << int(SizeUnit::Foot) << 480;
    QTest::newRow("40 ft = 12.192 m") << 40.0 << int(SizeUnit::Foot) << 1220;
    QTest::newRow("3900 mm") << 3900.0 << int(SizeUnit::Millimetre) << 380;
    QTest::newRow("under the first class") << 0.17 << int(SizeUnit::Metre) << -1;
}

void CheckSizesTest::lengths()
{
    QFETCH(double, value);
    QFETCH(int, unit);
    QFETCH(int, centimetres);
    QCOMPARE(checkLengthCentimetres({value, SizeUnit(unit)}).value_or(-1), centimetres);
}

void CheckSizesTest::diameters_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("centimetres");
    QTest::newRow("10 in = 25.4 cm up") << 10.0 << int(SizeUnit::Inch) << 26;
    QTest::newRow("6 in = 15.24 cm up") << 6.0 << int(SizeUnit::Inch) << 16;
    QTest::newRow("12 in = 30.48 cm down") << 12.0 << int(SizeUnit::Inch) << 30;
    QTest::newRow("24.9 cm down") << 24.9 << int(SizeUnit::Centimetre) << 24;
    QTest::newRow("14.9 cm down") << 14.9 << int(SizeUnit::Centimetre) << 14;
    QTest::newRow("13.9 cm whole") << 13.9 << int(SizeUnit::Centimetre) << 13;
    QTest::newRow("315 mm up") << 315.0 << int(SizeUnit::Millimetre) << 32;
    QTest::newRow("under 1 cm") << 9.0 << int(SizeUnit::Millimetre) << -1;
}

void CheckSizesTest::diameters()
{
    QFETCH(double, value);
    QFETCH(int, unit);
    QFETCH(int, centimetres);
    QCOMPARE(checkDiameterCentimetres({value, SizeUnit(unit)}).value_or(-1), centimetres);
}

void CheckSizesTest::conversionsAreExactWhereTheyCanBe()
{
    // The same unit is never converted; metric units by whole powers of ten.
    QCOMPARE(convertSize(15, SizeUnit::Foot, SizeUnit::Foot), 15.0);
    QCOMPARE(convertSize(4.2, SizeUnit::Metre, SizeUnit::Centimetre), 420.0);
    QCOMPARE(convertSize(305, SizeUnit::Millimetre, SizeUnit::Centimetre), 30.5);
    QCOMPARE(convertSize(15, SizeUnit::Foot, SizeUnit::Metre), 4.572);
    QCOMPARE(wholeFeet(convertSize(16, SizeUnit::Foot, SizeUnit::Metre)), 16);
}

void CheckSizesTest::givenSizesShownBesideALine_data()
{
    using tesvane::rules::Size;
    using tesvane::rules::SizeUnit;
    QTest::addColumn<QList<Size>>("added"); // length, diameter, length, ...
    QTest::addColumn<QString>("shown");
    const auto feet = [](double length, double inches) {
        return QList<Size>{{length, SizeUnit::Foot}, {inches, SizeUnit::Inch}};
    };
    QTest::newRow("none") << QList<Size>() << "";
    QTest::newRow("the same size twice") << feet(16, 12) + feet(16, 12) << "16 英尺 × 12 英寸";
    QTest::newRow("in size order") << feet(16, 12) + feet(16, 11.9) + feet(12, 14)
                                   << "12 英尺 × 14 英寸；16 英尺 × 11.9 英寸；16 英尺 × 12 英寸";
    // 400 cm and 4 m are one length, given in two ways: both are shown.
    QTest::newRow("one length in two units")
        << QList<Size>{{400, SizeUnit::Centimetre}, {30, SizeUnit::Centimetre},
                       {4, SizeUnit::Metre}, {30, SizeUnit::Centimetre}}
        << "4 米 × 30 厘米；400 厘米 × 30 厘米";
    QTest::newRow("more than three: the smallest")
        << feet(16, 13) + feet(16, 12) + feet(16, 11) + feet(16, 10) + feet(16, 13)
        << "16 英尺 × 10 英寸；16 英尺 × 11 英寸；16 英尺 × 12 英寸；…";
    QTest::newRow("a fourth repeated is no more")
        << feet(16, 10) + feet(16, 11) + feet(16, 12) + feet(16, 11) << "16 英尺 × 10 英寸；16 英尺 × 11 英寸；16 英尺 × 12 英寸";
}

void CheckSizesTest::givenSizesShownBesideALine()
{
    QFETCH(QList<tesvane::rules::Size>, added);
    QFETCH(QString, shown);
    tesvane::rules::GivenSizeList list;
    for (qsizetype i = 0; i + 1 < added.size(); i += 2)
        list.add(added.at(i), added.at(i + 1));
    QCOMPARE(list.text(), shown);
    QCOMPARE(list.isEmpty(), added.isEmpty());
}

QTEST_APPLESS_MAIN(CheckSizesTest)
#include "tst_check_sizes.moc"
