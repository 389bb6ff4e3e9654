/*
 * Checks the log and sawn-timber volume rules against rows worked by hand. rules_data builds one
 * table of inputs and expected texts. rules sends each row through apply to logRule or sawnRule.
 * For log rows it also calls logRuleForChange, which must give the same texts. A separate case
 * picks a value that sits exactly on a half, to show where the two log paths part. formulaBounds
 * checks the unrounded single-piece volume from logPieceVolume at each bound that chooses a
 * formula, and just past it.
 */
#include "rules/LogRule.h"
#include "rules/SawnRule.h"

#include <QTest>

using namespace tesvane::rules;

class VolumeTest : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void changedLogLineMultipliesCountAndPriceFirst();
    void formulaBounds_data();
    void formulaBounds();
};

namespace {

// The five input texts of one failing row, in column order; log rows leave H empty because the log
// rule takes no height.
struct Case
{
    const char *L, *DW, *H, *N, *P;
};

// Any kind other than "sawn" goes to logRule, which takes no height, so H matters only for sawn
// rows.
RuleResult apply(const QString &kind, const QString &L, const QString &DW, const QString &H,
                 const QString &N, const QString &P)
{
    return kind == QLatin1String("sawn") ? sawnRule(L, DW, H, N, P) : logRule(L, DW, N, P);
}

} // namespace

void VolumeTest::rules_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("L");
    QTest::addColumn<QString>("DW");
    QTest::addColumn<QString>("H");
    QTest::addColumn<QString>("N");
    QTest::addColumn<QString>("P");
    // Only rows with ok false check error; the three text columns are compared only when ok is
    // true.
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error"); // a part the message must contain

    const auto log = [](const char *name, const char *L, const char *D, const char *N, const char *P,
                        const char *piece, const char *volume, const char *value) {
        QTest::newRow(name) << "log" << L << D << "" << N << P << true << piece << volume << value << "";
    };
    const auto sawn = [](const char *name, const char *L, const char *W, const char *H, const char *N,
                         const char *P, const char *volume, const char *value) {
        // Sawn rows expect an empty piece text; only the total volume and the value are filled.
        QTest::newRow(name) << "sawn" << L << W << H << N << P << true << "" << volume << value << "";
    };
    const auto fails = [](const char *name, const char *kind, Case c, const char *error) {
        QTest::newRow(name) << kind << c.L << c.DW << c.H << c.N << c.P << false << "" << "" << ""
                            << QString::fromUtf8(error);
    };

    // Worked examples.
    log("large diameter", "4", "20", "3", "1200", ".1602", "0.4806", "576.72");
    // As in the row above, the volume is the count times the rounded piece text, and the value is
    // that volume times the price: 3 × .1602 = 0.4806 and 0.4806 × 1200 = 576.72. Here 5 × .0452 =
    // 0.226 and 0.226 × 900 = 203.4. The piece text drops its leading zero while the volume keeps
    // it.
    log("small diameter", "4", "10", "5", "900", ".0452", "0.226", "203.4");
    log("small diameter, lower bounds", "2", "4", "10", "800", ".0041", "0.041", "32.8");
    // Trailing zeros are dropped from the value text: 0.438 × 1000 prints as 438.
    log("small diameter, upper bounds", "10", "12", "2", "1000", ".219", "0.438", "438");
    log("large diameter at L = 10", "10", "14", "2", "1000", ".3011", "0.6022", "602.2");
    log("large diameter, D = 13", "3.8", "13", "7", "1350", ".0682", "0.4774", "644.49");
    log("long log", "12", "30", "1", "1500", "1.2442", "1.2442", "1866.3");
    log("long log just above 10 m", "10.5", "12", "1", "1000", ".25", "0.25", "250");
    log("short log", "1.5", "20", "4", "1000", ".0517", "0.2068", "206.8");
    // L 6 lies inside the length bounds, but D 3 is below the smallest diameter any formula takes,
    // so the row fails. The short log with D 3 further down still gets a volume.
    fails("no formula", "log", {"6", "3", "", "1", "1000"}, "径级不能小于 4 厘米");
    // A count of 0 still gives the piece text, but the volume and value texts stay empty.
    log("count 0", "4", "20", "0", "1200", ".1602", "", "");
    sawn("sawn", "4", "20", "5", "10", "1500", ".4", "600");
    sawn("sawn, no leading zero", "4", "15", "3", "7", "2000", ".126", "252");
    // 3.3 × 0.13 × 0.07 × 3 = 0.09009 m³, shown rounded as .0901. The value uses the unrounded
    // figure, 90.09, not 0.0901 × 1000 = 90.1, unlike the log rows.
    sawn("sawn, value from the unrounded volume", "3.3", "13", "7", "3", "1000", ".0901", "90.09");
    // A zero price empties the value text rather than printing 0; a zero width or count empties
    // the volume as well.
    sawn("sawn, price 0", "6", "20", "20", "1", "0", ".24", "");

    // Edges of the formulas and of the texts.
    log("L = 1.99 takes the long-log formula", "1.99", "20", "3", "1000", ".0702", "0.2106", "210.6");
    // Together with the 1.99 row above, this shows the long-log formula covers lengths below 2 m
    // as well as above 10 m.
    log("L = 10.01 takes the long-log formula", "10.01", "12", "2", "1000", ".2316", "0.4632", "463.2");
    log("short log with a small diameter", "1.99", "4", "10", "800", ".004", "0.04", "32");
    log("D = 12.5 takes the large-diameter formula", "4", "12.5", "3", "1200", ".0679", "0.2037", "244.44");
    log("short log below 4 cm still has a volume", "1.5", "3", "1", "1000", ".0017", "0.0017", "1.7");
    log("length .5 reads as 0.5 m", ".5", "30", "4", "1000", ".0366", "0.1464", "146.4");
    // Surrounding blanks and a leading plus sign are accepted and give the same texts as the first
    // worked example.
    log("blanks and signs around numbers", " 4 ", "+20", "3 ", " 1200", ".1602", "0.4806", "576.72");
    log("log price 0", "4", "20", "3", "0", ".1602", "0.4806", "");
    // 0.0001 × 1 rounds to 0.00 at two decimals, so the value text is empty.
    log("value rounds to nothing", "0.5", "1", "1", "1", ".0001", "0.0001", "");
    log("value half away from zero", "4", "20", "3", "1250.75", ".1602", "0.4806", "601.11");
    sawn("sawn, width 0", "4", "0", "5", "10", "1500", "", "");
    sawn("sawn, count 0", "4", "20", "5", "0", "1500", "", "");
    // 5 × 0.20 × 0.10 × 10 = 1 m³, printed as 1 with no decimals, and worth 1000 at a price of
    // 1000.
    sawn("sawn, whole volume", "5", "20", "10", "10", "1000", "1", "1000");

    // Failures, and which input is read first.
    fails("piece volume rounds to 0", "log", {"0.1", "1", "", "1", "1000"}, "单根材积不足 0.0001");
    fails("log length is a prompt text", "log", {"长(M)", "径(CM)", "", "根数", "单价"}, "长度“长(M)”");
    // Two decimal points make the diameter unreadable; the message quotes the text as it was
    // typed.
    fails("log diameter with two points", "log", {"4", "1..2", "", "3", "1200"}, "径级“1..2”");
    // The count "x" is unreadable too, yet the diameter error wins, because the volume is looked
    // for before the count is parsed.
    fails("no volume is found before the count is read", "log", {"6", "3", "", "x", "1000"}, "径级不能小于");
    fails("log count empty", "log", {"4", "20", "", "", "1200"}, "根数为空");
    fails("log price letters", "log", {"4", "20", "", "3", "abc"}, "单价“abc”");
    // Inputs that parse but are far too large fail with a size message instead of giving a value.
    fails("log too large", "log", {"1e200", "1e200", "", "1", "1"}, "数值太大");
    fails("log count too large", "log", {"4", "20", "", "1e308", "1"}, "数值太大");
    // With every input unreadable, the length is reported, so the length is read first.
    fails("sawn length first", "sawn", {"x", "y", "z", "n", "p"}, "长度“x”");
    fails("sawn width with a comma", "sawn", {"4", "1,5", "5", "10", "1500"}, "宽度“1,5”");
    fails("sawn height empty", "sawn", {"4", "20", "", "10", "1500"}, "高度为空");
    fails("sawn count letters", "sawn", {"4", "20", "5", "ten", "1500"}, "根数“ten”");
    fails("sawn price a prompt text", "sawn", {"4", "20", "5", "10", "单价"}, "单价“单价”");
    fails("sawn too large", "sawn", {"1e300", "1e300", "1e300", "1", "1"}, "数值太大");
}

void VolumeTest::rules()
{
    QFETCH(QString, kind);
    QFETCH(QString, L);
    QFETCH(QString, DW);
    QFETCH(QString, H);
    QFETCH(QString, N);
    QFETCH(QString, P);
    QFETCH(bool, ok);
    QFETCH(QString, piece);
    QFETCH(QString, volume);
    QFETCH(QString, value);
    QFETCH(QString, error);

    const RuleResult result = apply(kind, L, DW, H, N, P);
    QCOMPARE(result.ok, ok);
    if (!ok) {
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        return;
    }
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.pieceVolumeText, piece);
    QCOMPARE(result.volumeText, volume);
    QCOMPARE(result.valueText, value);

    // Only log rows have a change path; every row reaching here has ok true, because failing rows
    // returned above.
    if (kind == QLatin1String("log")) {
        // Changing a line gives the same texts wherever the value is not on a half.
        const RuleResult changed = logRuleForChange(L, DW, N, P);
        QVERIFY(changed.ok);
        QCOMPARE(changed.pieceVolumeText, piece);
        QCOMPARE(changed.volumeText, volume);
        QCOMPARE(changed.valueText, value);
    }
}

void VolumeTest::changedLogLineMultipliesCountAndPriceFirst()
{
    // Piece .0009 (0.8 × 1 × 3.4² ÷ 10000), three pieces at 50: exactly 0.135
    // in decimals. 50 × double(0.0027) lies above the half, (3 × 50) ×
    // double(0.0009) below it, so the two orders of multiplication show.
    const RuleResult computed = logRule(QStringLiteral("1"), QStringLiteral("2.9"),
                                        QStringLiteral("3"), QStringLiteral("50"));
    const RuleResult changed = logRuleForChange(QStringLiteral("1"), QStringLiteral("2.9"),
                                                QStringLiteral("3"), QStringLiteral("50"));
    // Both paths give the same piece and volume texts; only the values differ, .14 against .13,
    // and both drop the leading zero.
    QVERIFY(computed.ok && changed.ok);
    QCOMPARE(computed.pieceVolumeText, QStringLiteral(".0009"));
    QCOMPARE(computed.volumeText, QStringLiteral("0.0027"));
    QCOMPARE(changed.volumeText, QStringLiteral("0.0027"));
    QCOMPARE(computed.valueText, QStringLiteral(".14"));
    QCOMPARE(changed.valueText, QStringLiteral(".13"));
}

void VolumeTest::formulaBounds_data()
{
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("D");
    QTest::addColumn<double>("expected"); // cubic metres, rounded to six decimals

    // The single-piece volumes of the worked examples before rounding.
    QTest::newRow("L 4, D 20: large") << 4.0 << 20.0 << 0.160176;
    QTest::newRow("L 4, D 10: small") << 4.0 << 10.0 << 0.045239;
    QTest::newRow("L 2, D 4: small at its lower bounds") << 2.0 << 4.0 << 0.004086;
    QTest::newRow("L 10, D 12: small at its upper bounds") << 10.0 << 12.0 << 0.219040;
    QTest::newRow("L 10, D 14: large") << 10.0 << 14.0 << 0.301104;
    QTest::newRow("L 3.8, D 13: large") << 3.8 << 13.0 << 0.068235;
    QTest::newRow("L 12, D 30: long") << 12.0 << 30.0 << 1.244160;
    QTest::newRow("L 10.5, D 12: long") << 10.5 << 12.0 << 0.249953;
    QTest::newRow("L 1.5, D 20: short") << 1.5 << 20.0 << 0.051668;
    // Just past each bound, worked by hand; the neighbouring formula would
    // give another figure (small at L 2, D 12.01: 0.026998; large at L 1.99,
    // D 8: 0.012500; large at L 10.01, D 30: 1.013492).
    QTest::newRow("L 2, D 12.01: large") << 2.0 << 12.01 << 0.026966;
    QTest::newRow("L 10, D 13: large") << 10.0 << 13.0 << 0.270550;
    QTest::newRow("L 1.99, D 8: long") << 1.99 << 8.0 << 0.012881;
    QTest::newRow("L 10.01, D 30: long") << 10.01 << 30.0 << 0.981260;
    QTest::newRow("L 0.5, D 2: long") << 0.5 << 2.0 << 0.0002025;
    // Where no formula applies, logPieceVolume gives 0 rather than failing.
    QTest::newRow("L 2, D 3.99: none") << 2.0 << 3.99 << 0.0;
    QTest::newRow("L 10, D 0: none") << 10.0 << 0.0 << 0.0;
}

void VolumeTest::formulaBounds()
{
    QFETCH(double, L);
    QFETCH(double, D);
    QFETCH(double, expected);
    // The result is converted to double whatever type logPieceVolume returns; the message shows 17
    // significant digits so a failing figure is seen in full.
    const double volume = static_cast<double>(logPieceVolume(L, D));
    // Half a unit of the sixth decimal, and a little for the binary fractions.
    QVERIFY2(qAbs(volume - expected) <= 0.5e-6 + 1e-12, qPrintable(QString::number(volume, 'g', 17)));
}

QTEST_GUILESS_MAIN(VolumeTest)
#include "tst_volume.moc"
