// The receiving check on the hand-worked fixture: every bundle's figures
// and the totals, the tallies it reads, the marks at the tolerance, a
// board-foot list checked and priced in its own unit, the orders it cannot
// check, and the sheets in Chinese and English read back.
#include "PdfReader.h"
#include "ReceivingFixture.h"
#include "TestSupport.h"
#include "compare/SupplierScale.h"
#include "data/CheckTable.h"
#include "data/PackingRowTable.h"
#include "receiving/ReceivingSheet.h"
#include "receiving/ReceivingText.h"
#include "receiving/StoredReceiving.h"

#include <QtTest>

using namespace tesvane;
using namespace tesvane::receiving;
using rules::Fixed4;

class ReceivingCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixtureChecksToTheHandWorkedFigures();
    void bundlesAreMarkedBeyondTheTolerance();
    void marksAtTheTolerance_data();
    void marksAtTheTolerance();
    void givenTalliesReplaceTheRecordedOnes();
    void boardFeetListIsCheckedAndPricedInItsUnit();
    void unknownScaleChecksPiecesOnly();
    void declaredFiguresAreReadInTheScalesUnit_data();
    void declaredFiguresAreReadInTheScalesUnit();
    void unstatedRowsAreMeasuredAsTheSupplierGaveThem();
    void ordersThatCannotBeChecked_data();
    void ordersThatCannotBeChecked();
    void eitherOrderFindsThePackingList();
    void sheetsReadBackInBothLanguages();

private:
    std::unique_ptr<test::TempDatabase> m_db;
};

namespace {

std::optional<ReceivingCheck> load(const QSqlDatabase &db, const QString &order,
                                   const std::optional<QStringList> &tallies = std::nullopt)
{
    LoadFailure failure = LoadFailure::None;
    QString error;
    auto check = loadReceivingCheck(db, order, tallies, &failure, &error);
    if (!check)
        qWarning("%s", qPrintable(error));
    return check;
}

const BundleCheck *bundleNamed(const ReceivingCheck &check, const QString &name)
{
    for (const BundleCheck &bundle : check.bundles)
        if (bundle.bundle == name)
            return &bundle;
    return nullptr;
}

} // namespace

void ReceivingCheckTest::initTestCase()
{
    m_db = std::make_unique<test::TempDatabase>();
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    const QString error = test::fillReceivingFixture(m_db->db());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void ReceivingCheckTest::fixtureChecksToTheHandWorkedFigures()
{
    const auto check = load(m_db->db(), test::packingOrder);
    QVERIFY(check);
    QCOMPARE(check->tallies, QStringList({test::firstTally, test::secondTally}));
    QVERIFY(check->declared.scale);
    QCOMPARE(check->declared.scale->info().name, QStringLiteral("jas"));
    QCOMPARE(check->declaredRowsMeasured, 1);
    QCOMPARE(receivingText(*check, 200.0), test::fixtureCheckText + test::fixtureClaimRow);
    QCOMPARE(check->claim(200.0).value(), 131.8);
    // The received side of a bundle is its lines, wherever they were typed.
    QCOMPARE(bundleNamed(*check, "B2")->receivedLines.size(), 2);
    QCOMPARE(bundleNamed(*check, "B1")->declaredRows.size(), 2);
}

void ReceivingCheckTest::bundlesAreMarkedBeyondTheTolerance()
{
    const auto check = load(m_db->db(), test::packingOrder);
    QVERIFY(check);
    QStringList marks;
    for (const BundleCheck &bundle : check->bundles)
        marks << markText(bundle.mark(defaultTolerancePercent));
    QCOMPARE(marks, QStringList({"", "短少", "短少", "未到货", "码单中没有", "码单中没有"}));
    QCOMPARE(bundleNamed(*check, "B2")->pieceDifference(), -2);
}

void ReceivingCheckTest::marksAtTheTolerance_data()
{
    QTest::addColumn<qint64>("declared"); // ten-thousandths
    QTest::addColumn<qint64>("received");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<int>("mark");

    QTest::newRow("0.5 % short at 0.5 %") << 10000LL << 9950LL << 0.5 << int(BundleMark::None);
    QTest::newRow("0.5 % short at 0.49 %") << 10000LL << 9950LL << 0.49 << int(BundleMark::Short);
    QTest::newRow("0.51 % over at 0.5 %") << 10000LL << 10051LL << 0.5 << int(BundleMark::Over);
    QTest::newRow("same at 0 %") << 10000LL << 10000LL << 0.0 << int(BundleMark::None);
}

void ReceivingCheckTest::marksAtTheTolerance()
{
    QFETCH(qint64, declared);
    QFETCH(qint64, received);
    QFETCH(double, tolerance);
    QFETCH(int, mark);
    BundleCheck bundle;
    bundle.declared = bundle.received = true;
    bundle.declaredPieces = bundle.receivedPieces = 10;
    bundle.declaredVolume = Fixed4::fromUnits(declared);
    bundle.receivedVolume = Fixed4::fromUnits(received);
    QCOMPARE(int(bundle.mark(tolerance)), mark);
}

void ReceivingCheckTest::givenTalliesReplaceTheRecordedOnes()
{
    const auto check = load(m_db->db(), test::packingOrder, QStringList{test::secondTally});
    QVERIFY(check);
    QCOMPARE(receivingText(*check),
             QStringLiteral("bundle\tdeclared_pieces\treceived_pieces\tdeclared_volume\treceived_volume\t"
                            "difference\tdifference_pct\tgb_volume\n"
                            "B1\t12\t-\t1.872\t-\t-1.872\t-100.00\t-\n"
                            "B2\t8\t-\t4.248\t-\t-4.248\t-100.00\t-\n"
                            "B3\t5\t-\t1.125\t-\t-1.125\t-100.00\t-\n"
                            "B4\t4\t-\t0.400\t-\t-0.400\t-100.00\t-\n"
                            "no bundle\t-\t2\t-\t1.248\t1.248\t-\t1.1602\n"
                            "total\t29\t2\t7.645\t1.248\t-6.397\t-83.68\t1.1602\n"));
}

void ReceivingCheckTest::boardFeetListIsCheckedAndPricedInItsUnit()
{
    // Scribner Decimal C, published: 16 ft × 16 in = 16 (tens of board
    // feet). 4.9 m is 16.08 ft (16 ft down), 40.6 cm is 15.98 in (16 in).
    DeclaredList list;
    list.orderNumber = QStringLiteral("US-1");
    list.scaleName = QStringLiteral("Scribner");
    list.scale = compare::supplierScaleOf(list.scaleName);
    QVERIFY(list.scale);
    list.unit = list.scale->info().unit;
    list.rows.append({1, QStringLiteral("S1"), QStringLiteral("花旗松"), 4.9, 41, 10,
                      Fixed4::fromUnits(160 * 10000), std::nullopt});
    const data::ReceivedLine line{QStringLiteral("YM-9"), QStringLiteral("S1"), QStringLiteral("花旗松"),
                                  4.9, 40.6, 9, 0};
    const ReceivingCheck check = checkReceiving(list, {line});
    QCOMPARE(receivingText(check, 500.0).section(QLatin1Char('\n'), 1),
             QStringLiteral("S1\t10\t9\t160\t144\t-16\t-10.00\t%1\n"
                            "total\t10\t9\t160\t144\t-16\t-10.00\t%1\n"
                            "claim\t\t\t\t\t-80.00\t\t\n")
                 .arg(bundleNamed(check, "S1")->gbVolume.fixedText(4)));    // 16 tens of board feet at 500 make 80: the price is per thousand
    // board feet, and the window and the sheet say so.
    QCOMPARE(priceUnitWords(check.unit()), QStringLiteral("千板英尺"));
}

void ReceivingCheckTest::unknownScaleChecksPiecesOnly()
{
    DeclaredList list;
    list.scaleName = QStringLiteral("Francon");
    list.scale = compare::supplierScaleOf(list.scaleName);
    QVERIFY(!list.scale);
    list.rows.append({1, QStringLiteral("F1"), QString(), 4, 40, 3, Fixed4::fromUnits(5000), std::nullopt});
    const data::ReceivedLine line{QStringLiteral("YM-9"), QStringLiteral("F1"), QString(), 4, 40, 2, 0};
    const ReceivingCheck check = checkReceiving(list, {line});
    const BundleCheck &bundle = check.bundles.first();
    QVERIFY(!bundle.volumesKnown());
    QCOMPARE(bundle.mark(defaultTolerancePercent), BundleMark::Short);
    QVERIFY(!check.claim(100));
    QVERIFY(receivingText(check).contains("F1\t3\t2\t0.500\t-\t-\t-\t"));
}

void ReceivingCheckTest::declaredFiguresAreReadInTheScalesUnit_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("unit");    // as the import stored it; empty for older rows
    QTest::addColumn<double>("declared"); // as the list declared it
    QTest::addColumn<QVariant>("read");   // in the scale's own unit; null: not comparable

    // Scribner Decimal C counts tens of board feet: 1,600 bd ft are 160.
    QTest::newRow("board feet under Scribner") << "Scribner" << "bf" << 1600.0 << QVariant(160.0);
    QTest::newRow("tens under Doyle") << "Doyle" << "10bf" << 16.0 << QVariant(160.0);
    QTest::newRow("same unit") << "Doyle" << "bf" << 120.0 << QVariant(120.0);
    QTest::newRow("older row: the scale's unit") << "JAS" << "" << 1.092 << QVariant(1.092);
    // m³ are no board feet: never compared across units.
    QTest::newRow("m3 under a board-foot rule") << "Doyle" << "m3" << 2.5 << QVariant();
}

void ReceivingCheckTest::declaredFiguresAreReadInTheScalesUnit()
{
    QFETCH(QString, scale);
    QFETCH(QString, unit);
    QFETCH(double, declared);
    QFETCH(QVariant, read);
    const QSqlDatabase db = m_db->db();
    data::PackingRow row;
    row.orderNumber = QStringLiteral("UNIT-") + QString::fromUtf8(QTest::currentDataTag());
    row.rowNumber = 2;
    row.bundle = QStringLiteral("U1");
    row.length = 4.8;
    row.diameter = 40;
    row.pieces = 1;
    row.declared = declared;
    row.declaredUnit = unit;
    row.supplierScale = scale;
    QString error;
    QVERIFY2(data::PackingRowTable(db).insert(row, &error), qPrintable(error));
    DeclaredList list;
    QVERIFY2((error = loadDeclaredList(db, row.orderNumber, &list)).isEmpty(), qPrintable(error));
    QCOMPARE(list.rows.size(), 1);
    const auto &got = list.rows.first().declared;
    QCOMPARE(got.has_value(), !read.isNull());
    if (got)
        QCOMPARE(got->toDouble(), read.toDouble());
}

void ReceivingCheckTest::unstatedRowsAreMeasuredAsTheSupplierGaveThem()
{
    // 15 ft × 12 in under Doyle: (12 − 4)² × 15 / 16 = 60 board feet. Its
    // check sizes (4.4 m, 30 cm) read back as 14 ft would give 56.
    data::PackingRow row;
    row.orderNumber = QStringLiteral("FEET-1");
    row.rowNumber = 2;
    row.bundle = QStringLiteral("F1");
    row.length = 4.4;
    row.diameter = 30;
    row.givenLength = 15.0;
    row.givenLengthUnit = QStringLiteral("ft");
    row.givenDiameter = 12.0;
    row.givenDiameterUnit = QStringLiteral("in");
    row.pieces = 1;
    row.supplierScale = QStringLiteral("Doyle");
    QString error;
    QVERIFY2(data::PackingRowTable(m_db->db()).insert(row, &error), qPrintable(error));
    DeclaredList list;
    QVERIFY2((error = loadDeclaredList(m_db->db(), row.orderNumber, &list)).isEmpty(), qPrintable(error));
    const ReceivingCheck check = checkReceiving(list, {});
    QCOMPARE(check.declaredRowsMeasured, 1);
    QCOMPARE(bundleNamed(check, "F1")->declaredVolume.toDouble(), 60.0);
}

void ReceivingCheckTest::ordersThatCannotBeChecked_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("tallies");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");

    QTest::newRow("a tally has no packing list") << test::firstTally << QStringList()
        << int(LoadFailure::NoDeclaredRows) << "不是由来货码单导入的";
    QTest::newRow("no such order") << "NONE" << QStringList() << int(LoadFailure::NotFound)
                                   << "没有编号为“NONE”的订单";
    QTest::newRow("no such tally") << test::packingOrder << QStringList{"NONE"}
                                   << int(LoadFailure::NotFound) << "没有编号为“NONE”的订单";
    QTest::newRow("sawn tally") << test::packingOrder << QStringList{test::sawnTally}
                                << int(LoadFailure::NotALogTally) << "锯材订单";
}

void ReceivingCheckTest::ordersThatCannotBeChecked()
{
    QFETCH(QString, order);
    QFETCH(QStringList, tallies);
    QFETCH(int, failure);
    QFETCH(QString, message);
    LoadFailure why = LoadFailure::None;
    QString error;
    const auto check = loadReceivingCheck(
        m_db->db(), order, tallies.isEmpty() ? std::nullopt : std::optional(tallies), &why, &error);
    QVERIFY(!check);
    QCOMPARE(int(why), failure);
    QVERIFY2(error.contains(message), qPrintable(error));
}

void ReceivingCheckTest::eitherOrderFindsThePackingList()
{
    for (const QString &order : {test::packingOrder, test::firstTally, test::secondTally}) {
        QString packing;
        QCOMPARE(packingOrderFor(m_db->db(), order, &packing), QString());
        QCOMPARE(packing, test::packingOrder);
    }
    QString packing = QStringLiteral("stale");
    QCOMPARE(packingOrderFor(m_db->db(), test::sawnTally, &packing), QString());
    QVERIFY(packing.isEmpty());

    // A tally checks one list at a time; clearing it leaves the other.
    data::CheckTable checks(m_db->db());
    QCOMPARE(checks.setChecked(test::sawnTally, test::packingOrder), QString());
    QCOMPARE(checks.setChecked(test::sawnTally, test::firstTally), QString());
    QStringList tallies;
    QCOMPARE(checks.tallies(test::packingOrder, &tallies), QString());
    QCOMPARE(tallies, QStringList({test::firstTally, test::secondTally}));
    QCOMPARE(checks.clearChecked(test::sawnTally), QString());
    QCOMPARE(checks.checkedBy(test::sawnTally, &packing), QString());
    QVERIFY(packing.isEmpty());
}

void ReceivingCheckTest::sheetsReadBackInBothLanguages()
{
    const auto check = load(m_db->db(), test::packingOrder);
    QVERIFY(check);
    QTemporaryDir dir;
    const QDateTime printedAt(QDate(2026, 12, 5), QTime(9, 30));
    SheetOptions options;
    options.price = 200;

    const QString chinese = dir.filePath("zh.pdf");
    QString error;
    QVERIFY2(writeReceivingPdf(*check, options, chinese, &error, printedAt), qPrintable(error));
    const QString zh = test::squeezed(test::pdfText(chinese));
    for (const QString &part :
         {QStringLiteral("林海木业"), QStringLiteral("到货核对单"), QStringLiteral("来货码单：LB-R1"),
          QStringLiteral("核对订单：YM-R2,YM-R3"), QStringLiteral("日期：2026-12-01"),
          QStringLiteral("B286-24.2483.186-1.062-25.003.2316短少"),
          QStringLiteral("B44-40.400-0.400-100.00未到货"),
          QStringLiteral("合计2928-17.6458.3040.6598.628.1871"),
          QStringLiteral("差额价值：131.80"), QStringLiteral("出单日期：2026-12-0509:30:00"),
          QStringLiteral("第1页共1页")})
        QVERIFY2(zh.contains(part), qPrintable(part + " not in " + zh));

    options.language = report::SheetLanguage::English;
    options.price = 20000;
    const QString english = dir.filePath("en.pdf");
    QVERIFY2(writeReceivingPdf(*check, options, english, &error, printedAt), qPrintable(error));
    const QString en = test::squeezed(test::pdfText(english));
    for (const QString &part :
         {QStringLiteral("ReceivingCheck"), QStringLiteral("Packinglist:LB-R1"),
          QStringLiteral("Date:1Dec2026"), QStringLiteral("Supplier'sscale:JAS(Japan)"),
          QStringLiteral("B286-24.2483.186-1.062-25.003.2316Short"),
          QStringLiteral("Notonthelist"), QStringLiteral("Nobundle"), QStringLiteral("Notreceived"),
          QStringLiteral("valueofthedifference:13,180.00"), QStringLiteral("Printed:5Dec2026"),
          QStringLiteral("Page1of1")})
        QVERIFY2(en.contains(part), qPrintable(part + " not in " + en));
    QVERIFY2(!en.contains(QStringLiteral("短少")) && !en.contains(QStringLiteral("合计")), qPrintable(en));
    // The translation ends with the sheet: the next one is Chinese again.
    QCOMPARE(markText(BundleMark::Short), QStringLiteral("短少"));
}

QTEST_MAIN(ReceivingCheckTest)
#include "tst_receiving_check.moc"
