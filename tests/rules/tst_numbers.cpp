#include "rules/Fixed4.h"
#include "rules/NumberReading.h"
#include "rules/NumberText.h"
#include "rules/Rounding.h"

#include <QTest>
#include <limits>

using namespace tesvane::rules;

class NumbersTest : public QObject
{
    Q_OBJECT

private slots:
    void decimalTexts_data();
    void decimalTexts();
    void halfIsDecidedOnEighteenDigits();
    void generalTexts_data();
    void generalTexts();
    void reading_data();
    void reading();
    void trimBlanksRemovesBlanksAndControls();
    void fixedSums();
    void fixedFromText_data();
    void fixedFromText();
    void fixedFromNumber_data();
    void fixedFromNumber();
    void fixedEnds();
    void fixedDecimalTexts_data();
    void fixedDecimalTexts();
    void hairsAroundHalves_data();
    void hairsAroundHalves();
    void quotients_data();
    void quotients();
};

void NumbersTest::decimalTexts_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("no leading zero") << 0.5 << 4 << ".5";
    QTest::newRow("whole number") << 12.0 << 4 << "12";
    QTest::newRow("rounds up") << 1.23456 << 4 << "1.2346";
    QTest::newRow("rounds to zero is empty") << 0.00004 << 4 << "";
    QTest::newRow("zero is empty") << 0.0 << 4 << "";
    QTest::newRow("negative zero is empty") << -0.0 << 2 << "";
    QTest::newRow("tiny negative is empty, no sign") << -0.004 << 2 << "";
    QTest::newRow("negative") << -1.23456 << 4 << "-1.2346";
    QTest::newRow("negative below one") << -0.5 << 2 << "-.5";
    QTest::newRow("exact half away from zero") << 0.125 << 2 << ".13";
    QTest::newRow("negative exact half away from zero") << -0.125 << 2 << "-.13";
    QTest::newRow("half at one decimal") << 0.25 << 1 << ".3";
    QTest::newRow("smallest four-decimal half") << 0.00005 << 4 << ".0001";
    // 1.005 is stored as 1.00499999999999989...: the expansion shows it below the half.
    QTest::newRow("binary just below half") << 1.005 << 2 << "1";
    QTest::newRow("carry into the integer") << 9.99996 << 4 << "10";
    QTest::newRow("carry from below one") << 0.99995 << 4 << "1";
    QTest::newRow("trailing zeros dropped") << 2.5 << 4 << "2.5";
    QTest::newRow("no thousands separator") << 1234567.891 << 2 << "1234567.89";
    QTest::newRow("price loaded back") << 1250.75 << 1 << "1250.8";
    QTest::newRow("price loaded back, below half") << 980.25 << 1 << "980.3";
    QTest::newRow("big number keeps its zeros") << 1e20 << 2 << "100000000000000000000";
    // The double is 123456789012345683968: only 18 digits of it are used.
    QTest::newRow("beyond 18 digits") << 123456789012345678901.0 << 1 << "123456789012345684000";
    QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << 2 << "";
}

void NumbersTest::decimalTexts()
{
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(decimalText(x, decimals), text);
    if (decimals == 4)
        QCOMPARE(fourDecimalText(x), text);
    if (decimals == 2)
        QCOMPARE(twoDecimalText(x), text);
    if (decimals == 1)
        QCOMPARE(oneDecimalText(x), text);
}

void NumbersTest::halfIsDecidedOnEighteenDigits()
{
    // Below the half only in the 20th digit: the 18-digit expansion reads
    // 0.123450000000000000 and the half goes away from zero.
    QCOMPARE(extendedDecimalText(0.12345L - 1e-20L, 4), QStringLiteral(".1235"));
    QCOMPARE(extendedDecimalText(-(0.12345L - 1e-20L), 4), QStringLiteral("-.1235"));
    // Below the half in the 17th digit: seen, so it rounds down.
    QCOMPARE(extendedDecimalText(0.12345L - 1e-17L, 4), QStringLiteral(".1234"));
}

void NumbersTest::generalTexts_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("leading zero below one") << 0.7066 << "0.7066";
    QTest::newRow("whole sum") << 14.0 + 2.0 << "16";
    QTest::newRow("half step") << 14.0 + 2.5 << "16.5";
    QTest::newRow("binary noise hidden") << 0.1 + 0.2 << "0.3";
    QTest::newRow("sum of values") << 576.72 + 203.4 << "780.12";
    QTest::newRow("negative") << -0.25 << "-0.25";
    QTest::newRow("15 significant digits") << 123456789.123456789 << "123456789.123457";
    QTest::newRow("15 digits before the point") << 999999999999999.0 << "999999999999999";
    QTest::newRow("exponent form from 10^15") << 1e15 << "1E15";
    QTest::newRow("smallest sum step") << 0.0001 << "0.0001";
    QTest::newRow("exponent form below 10^-4") << 0.000015 << "1.5E-5";
}

void NumbersTest::generalTexts()
{
    QFETCH(double, x);
    QFETCH(QString, text);
    QCOMPARE(generalText(x), text);
}

void NumbersTest::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");

    QTest::newRow("plain") << "4" << true << 4.0;
    QTest::newRow("blanks around") << " 1.5 " << true << 1.5;
    QTest::newRow("tab around") << "\t12\t" << true << 12.0;
    QTest::newRow("plus sign") << "+2" << true << 2.0;
    QTest::newRow("minus sign") << "-3" << true << -3.0;
    QTest::newRow("exponent") << "1e2" << true << 100.0;
    QTest::newRow("exponent with sign") << "2.5E-1" << true << 0.25;
    QTest::newRow("no integer part") << ".5" << true << 0.5;
    QTest::newRow("no fraction part") << "5." << true << 5.0;
    QTest::newRow("signed no integer part") << "-.25" << true << -0.25;
    QTest::newRow("general text reads back") << "0.4806" << true << 0.4806;

    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << "   " << false << 0.0;
    QTest::newRow("prompt text") << "长(M)" << false << 0.0;
    QTest::newRow("two points") << "1..2" << false << 0.0;
    QTest::newRow("two decimal points apart") << "1.2.3" << false << 0.0;
    QTest::newRow("comma") << "1,5" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("digits then letters") << "12a" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("infinity") << "-Infinity" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("hex") << "0x10" << false << 0.0;
    QTest::newRow("full-width digits") << "１２" << false << 0.0;
    QTest::newRow("full-width blank") << "\u30001.5" << false << 0.0;
    QTest::newRow("point alone") << "." << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("two signs") << "+-1" << false << 0.0;
    QTest::newRow("blank inside") << "1 5" << false << 0.0;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("exponent alone") << "e5" << false << 0.0;
    QTest::newRow("too large for a double") << "1e400" << false << 0.0;
}

void NumbersTest::reading()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    const auto number = readNumber(text);
    QCOMPARE(number.has_value(), accepted);
    if (accepted)
        QCOMPARE(*number, value);
}

// The blanks every entry check trims are the ones the reader allows around
// a number.
void NumbersTest::trimBlanksRemovesBlanksAndControls()
{
    QCOMPARE(trimBlanks(QStringLiteral(" \t\r\n 张 三\x01 ")), QStringLiteral("张 三"));
    QCOMPARE(trimBlanks(QStringLiteral("   ")), QString());
    // A full-width blank is text, not a blank.
    QCOMPARE(trimBlanks(QStringLiteral("\u3000x")), QStringLiteral("\u3000x"));
    QCOMPARE(readNumber(QStringLiteral("\x01 4.5\t\x1f")).value_or(-1), 4.5);
}

void NumbersTest::fixedSums()
{
    // Volume texts of a log order: 0.4806 + 0.226 in doubles would be 0.7065999...
    Fixed4 volume;
    volume += Fixed4::fromNumber(0.4806);
    volume += Fixed4::fromNumber(0.226);
    QCOMPARE(volume.units(), qint64(7066));
    QCOMPARE(volume.generalText(), QStringLiteral("0.7066"));
    QCOMPARE(volume.toDouble(), 0.7066);

    const Fixed4 value = *Fixed4::fromText(QStringLiteral("576.72")) + *Fixed4::fromText(QStringLiteral("203.4"));
    QCOMPARE(value.generalText(), QStringLiteral("780.12"));

    // Taking a line out again leaves exactly the other one.
    QCOMPARE((value - Fixed4::fromNumber(203.4)).generalText(), QStringLiteral("576.72"));
    QCOMPARE(Fixed4().generalText(), QStringLiteral("0"));
    QCOMPARE((Fixed4() - Fixed4::fromNumber(0.5)).generalText(), QStringLiteral("-0.5"));

    // Ten thousand lines of 0.0001 sum to exactly 1.
    Fixed4 many;
    for (int i = 0; i < 10000; ++i)
        many += Fixed4::fromNumber(0.0001);
    QCOMPARE(many.generalText(), QStringLiteral("1"));

    // Beyond 15 significant digits the text is rounded like any general text.
    QCOMPARE(Fixed4::fromUnits(123456789012345678).generalText(), QStringLiteral("12345678901234.6"));
}

void NumbersTest::fixedDecimalTexts_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("volume keeps four") << qint64(4806) << 4 << "0.4806";
    QTest::newRow("zero volume") << qint64(0) << 4 << "0.0000";
    QTest::newRow("value pads to two") << qint64(5767200) << 2 << "576.72";
    QTest::newRow("whole value") << qint64(12000000) << 2 << "1200.00";
    QTest::newRow("half rounds up") << qint64(2850) << 2 << "0.29";
    QTest::newRow("below half rounds down") << qint64(2849) << 2 << "0.28";
    QTest::newRow("negative half away from zero") << qint64(-2850) << 2 << "-0.29";
    QTest::newRow("negative to zero has no sign") << qint64(-40) << 2 << "0.00";
    QTest::newRow("carry into whole") << qint64(99950) << 2 << "10.00";
    QTest::newRow("one decimal, half up") << qint64(123500) << 1 << "12.4";
    QTest::newRow("one decimal, below half") << qint64(123499) << 1 << "12.3";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << 4 << "922337203685477.5807";
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 2 << "-922337203685477.58";
}

void NumbersTest::fixedDecimalTexts()
{
    QFETCH(qint64, units);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(Fixed4::fromUnits(units).fixedText(decimals), text);
}

void NumbersTest::fixedFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("units");

    QTest::newRow("empty column is zero") << "" << true << qint64(0);
    QTest::newRow("blank is zero") << "  " << true << qint64(0);
    QTest::newRow("volume text") << ".4806" << true << qint64(4806);
    QTest::newRow("log volume text") << "0.4806" << true << qint64(4806);
    QTest::newRow("value text") << "576.72" << true << qint64(5767200);
    QTest::newRow("half away from zero") << "0.00005" << true << qint64(1);
    QTest::newRow("negative half away from zero") << "-0.00005" << true << qint64(-1);
    QTest::newRow("more decimals") << "1.23456" << true << qint64(12346);
    QTest::newRow("not a number") << "abc" << false << qint64(0);
    QTest::newRow("too large to hold") << "1e20" << false << qint64(0);
}

void NumbersTest::fixedFromText()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(qint64, units);
    const auto fixed = Fixed4::fromText(text);
    QCOMPARE(fixed.has_value(), accepted);
    if (accepted)
        QCOMPARE(fixed->units(), units);
}

// A stored double rounds as its decimal expansion does (the expansions in
// the comments), also where the double lies a hair off a half.
void NumbersTest::fixedFromNumber_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<qint64>("units");

    QTest::newRow("four decimals") << 0.4806 << qint64(4806);
    QTest::newRow("sum error of a double") << 0.30000000000000004 << qint64(3000);
    QTest::newRow("value") << 475398.27 << qint64(4753982700);
    QTest::newRow("below half a unit") << 0.00004 << qint64(0);
    QTest::newRow("negative below half a unit") << -0.00004 << qint64(0);
    QTest::newRow("fifth decimal") << 123.45674 << qint64(1234567);
    // 1.0000500000000001055...
    QTest::newRow("a hair above a half") << 1.00005 << qint64(10001);
    // 4.5678499999999999659...
    QTest::newRow("a hair below a half") << 4.56785 << qint64(45678);
    // -2.0001500000000000945...
    QTest::newRow("negative a hair past a half") << -2.00015 << qint64(-20002);
    // 999999999.99995005130...
    QTest::newRow("large, a hair above a half") << 999999999.99995 << qint64(10000000000000);
    QTest::newRow("beyond a billion") << 2.5e9 << qint64(25000000000000);
    // 123456789012.345672607...
    QTest::newRow("huge with decimals") << 123456789012.34567 << qint64(1234567890123457);
}

void NumbersTest::fixedFromNumber()
{
    QFETCH(double, number);
    QFETCH(qint64, units);
    QCOMPARE(Fixed4::fromNumber(number).units(), units);
}

void NumbersTest::fixedEnds()
{
    QVERIFY(Fixed4::representable(9.2e14));
    QVERIFY(!Fixed4::representable(1e15));
    QVERIFY(!Fixed4::representable(std::numeric_limits<double>::quiet_NaN()));
    const qint64 top = std::numeric_limits<qint64>::max();
    QCOMPARE(Fixed4::fromNumber(1e300).units(), top);
    QCOMPARE(Fixed4::fromNumber(-1e300).units(), std::numeric_limits<qint64>::min());
    QCOMPARE(Fixed4::fromNumber(std::numeric_limits<double>::quiet_NaN()).units(), qint64(0));
    // Sums saturate rather than wrap to a negative total.
    QCOMPARE((Fixed4::fromUnits(top) + Fixed4::fromUnits(1)).units(), top);
    QCOMPARE((Fixed4::fromUnits(-top) - Fixed4::fromUnits(10)).units(), std::numeric_limits<qint64>::min());
    const qint64 bottom = std::numeric_limits<qint64>::min();
    QCOMPARE((Fixed4::fromUnits(bottom) + Fixed4::fromUnits(-1)).units(), bottom);
    QCOMPARE((Fixed4::fromUnits(top) - Fixed4::fromUnits(-1)).units(), top);
    // Right at the ends the sum is still exact.
    QCOMPARE((Fixed4::fromUnits(top - 1) + Fixed4::fromUnits(1)).units(), top);
    QCOMPARE((Fixed4::fromUnits(bottom + 1) - Fixed4::fromUnits(1)).units(), bottom);
    QCOMPARE((Fixed4::fromUnits(top) + Fixed4::fromUnits(bottom)).units(), qint64(-1));
}

namespace {

// The text of whole units of 10^-decimals, made by integer arithmetic alone:
// padded ("0.2900", "-12.30") or as a k-decimal text (".29", "-12.3", "").
QString unitsText(qint64 units, int decimals, bool padded)
{
    qint64 perOne = 1;
    for (int i = 0; i < decimals; ++i)
        perOne *= 10;
    const qint64 magnitude = units < 0 ? -units : units;
    QString whole = QString::number(magnitude / perOne);
    QString fraction = QString::number(magnitude % perOne).rightJustified(decimals, QLatin1Char('0'));
    if (!padded) {
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        if (whole == QLatin1String("0"))
            whole.clear();
    }
    QString text = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    if (units < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace

// Every half at two and four decimals, a hair below, a hair above and, for
// typed figures, right on it, for several integer parts and both signs: each
// way of rounding must give what exact decimal arithmetic on the text gives.
void NumbersTest::hairsAroundHalves_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("whole");
    for (const int decimals : {2, 4}) {
        for (const qint64 whole : {qint64(0), qint64(1), qint64(99), qint64(123456)})
            QTest::addRow("%d decimals, %lld", decimals, whole) << decimals << whole;
    }
}

void NumbersTest::hairsAroundHalves()
{
    QFETCH(int, decimals);
    QFETCH(qint64, whole);
    enum Side { Below, On, Above };
    qint64 perOne = 1;
    for (int i = 0; i < decimals; ++i)
        perOne *= 10;
    for (qint64 kept = 0; kept < perOne; ++kept) {
        for (const Side side : {Below, On, Above}) {
            for (const int sign : {1, -1}) {
                const QString digits = QString::number(kept).rightJustified(decimals, QLatin1Char('0'));
                const QString hair = side == Below ? QStringLiteral("49999")
                                     : side == On  ? QStringLiteral("5")
                                                   : QStringLiteral("50001");
                const QString text = (sign < 0 ? QStringLiteral("-") : QString())
                                     + QString::number(whole) + QLatin1Char('.') + digits + hair;
                const qint64 truncated = whole * perOne + kept;
                const qint64 expected = sign * (side == Below ? truncated : truncated + 1);
                const double x = text.toDouble();
                const auto typed = roundedUnits(x, decimals, HalfOf::Typed);
                QVERIFY2(typed && *typed == expected, qPrintable(text));
                QCOMPARE(figureText(x, decimals), unitsText(expected, decimals, true));
                QCOMPARE(decimalText(x, decimals, HalfOf::Typed), unitsText(expected, decimals, false));
                if (decimals == 4) {
                    const auto fromText = Fixed4::fromText(text);
                    QVERIFY2(fromText && fromText->units() == expected, qPrintable(text));
                }
                if (side == On)
                    continue; // a computed half is decided on its binary value's digits
                const auto computed = roundedUnits(x, decimals, HalfOf::Computed);
                QVERIFY2(computed && *computed == expected, qPrintable(text));
                QCOMPARE(decimalText(x, decimals), unitsText(expected, decimals, false));
                if (decimals == 4)
                    QCOMPARE(Fixed4::fromNumber(x).units(), expected);
            }
        }
    }
}

void NumbersTest::quotients_data()
{
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<qint64>("quotient");

    QTest::newRow("exact") << qint64(10) << qint64(5) << qint64(2);
    QTest::newRow("below half") << qint64(7) << qint64(5) << qint64(1);
    QTest::newRow("half away from zero") << qint64(5) << qint64(2) << qint64(3);
    QTest::newRow("negative half away from zero") << qint64(-5) << qint64(2) << qint64(-3);
    QTest::newRow("negative divisor") << qint64(5) << qint64(-2) << qint64(-3);
    QTest::newRow("a hair below half") << qint64(499999) << qint64(1000000) << qint64(0);
    QTest::newRow("a hair above half") << qint64(500001) << qint64(1000000) << qint64(1);
    // At the top of 64 bits the remainder must not be doubled past the range.
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    QTest::newRow("top, half up") << top << qint64(2) << qint64(4611686018427387904);
    QTest::newRow("top over top") << top << top << qint64(1);
    QTest::newRow("a hair below half of top") << qint64(4611686018427387903) << top << qint64(0);
    QTest::newRow("just past half of top") << qint64(4611686018427387904) << top << qint64(1);
}

void NumbersTest::quotients()
{
    QFETCH(qint64, numerator);
    QFETCH(qint64, denominator);
    QFETCH(qint64, quotient);
    QCOMPARE(roundedQuotient(numerator, denominator), quotient);
}

QTEST_GUILESS_MAIN(NumbersTest)
#include "tst_numbers.moc"
