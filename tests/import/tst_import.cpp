#include "compare/StoredComparison.h"
#include "ImportFixtures.h"
#include "TestSupport.h"
#include "app/OrderDeletion.h"
#include "data/Names.h"
#include "data/PackingRowTable.h"
#include "data/Sql.h"
#include "import/ImportSave.h"
#include "import/MappingMemory.h"
#include "import/PackingList.h"
#include "rules/calc/CalcCases.h"
#include "rules/calc/ScaleCases.h"

#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace tesvane;

namespace {

// A tally line as read back from 详单表: species|length|diameter|pieces|volume|value.
QStringList storedLines(QSqlDatabase db, const QString &number)
{
    QStringList lines;
    data::forEachRow(db,
                     QStringLiteral("SELECT [材种], [长], [径], [根], [材积], [价值] FROM [详单表] "
                                    "WHERE [订单编号] = :n ORDER BY [ID]"),
                     {{QStringLiteral(":n"), number}}, [&](const QSqlQuery &q) {
                         lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                                      .arg(q.value(0).toString())
                                      .arg(q.value(1).toDouble())
                                      .arg(q.value(2).toInt())
                                      .arg(q.value(3).toInt())
                                      .arg(q.value(4).toDouble())
                                      .arg(q.value(5).toDouble());
                     });
    return lines;
}

import::PackingList read(const QString &file, const import::ReadOptions &options = {})
{
    return import::readPackingList(test::importFixture(file), options);
}

QString writeTemp(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

} // namespace

class TestImport : public QObject
{
    Q_OBJECT
private slots:
    void everyFormatMakesTheSameOrder_data();
    void everyFormatMakesTheSameOrder();
    void badRowsAreNamedAndNothingIsKept_data();
    void badRowsAreNamedAndNothingIsKept();
    void badFilesEndInAMessage_data();
    void badFilesEndInAMessage();
    void titlesAndLettersMapColumns_data();
    void titlesAndLettersMapColumns();
    void convertedSizesBecomeNationalCheckSizes_data();
    void convertedSizesBecomeNationalCheckSizes();
    void sizesNoLogHasAreRowProblems_data();
    void sizesNoLogHasAreRowProblems();
    void wholeFeetCompareAsTheScalesDo();
    void boardFeetAreComparedWithBoardFeet_data();
    void boardFeetAreComparedWithBoardFeet();
    void aRememberedMappingKeepsItsUnits_data();
    void aRememberedMappingKeepsItsUnits();
    void problemsBeyondFiftyAreCounted();
    void sizesTheRuleRefusesAreNamed();
    void smartPriceFillsTheCommonPrice();
    void deletingTheOrderDeletesItsPackingRows();
};

void TestImport::everyFormatMakesTheSameOrder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("species");
    QTest::addColumn<QStringList>("lines");
    // GB log rule, worked by hand: 4 m × 20 cm = 0.1602 m³, 6 m × 30 cm =
    // 0.5492 m³ (the published table's 0.160 and 0.549 to three places).
    const QStringList bySpecies{"樟子松|4|20|3|0.4806|0", "樟子松|6|30|3|1.6476|0",
                                "落叶松|4|20|1|0.1602|0"};
    QTest::newRow("CSV UTF-8, comma, Chinese titles with units")
        << "packing-utf8.csv" << QString() << bySpecies;
    QTest::newRow("CSV GB18030, tab, other Chinese titles")
        << "packing-gb18030.csv" << QString() << bySpecies;
    QTest::newRow("CSV UTF-8 with BOM, semicolon, no species column")
        << "packing-utf8-bom.csv" << "樟子松"
        << QStringList{"樟子松|4|20|4|0.6408|0", "樟子松|6|30|3|1.6476|0"};
    QTest::newRow("xlsx by LibreOffice, English titles, a formula")
        << "packing-en.xlsx" << QString() << bySpecies;
    QTest::newRow("xls by LibreOffice") << "packing-zh.xls" << QString() << bySpecies;
}

void TestImport::everyFormatMakesTheSameOrder()
{
    QFETCH(QString, file);
    QFETCH(QString, species);
    QFETCH(QStringList, lines);
    test::TempDatabase fixture;
    QVERIFY2(fixture.isOpen(), qPrintable(fixture.error()));

    const import::PackingList list = read(file);
    QVERIFY2(list.ok(), qPrintable(list.error + list.problemText()));
    QCOMPARE(list.rows.size(), 4);
    QString error;
    const auto price = import::priceSource(fixture.db(), std::nullopt, &error);
    QVERIFY2(price, qPrintable(error));
    const import::TallyGrouping grouping = import::groupRows(list.rows, species, *price);
    QVERIFY2(grouping.ok(), qPrintable(grouping.error + grouping.problems.join('\n')));
    QCOMPARE(grouping.species, QStringLiteral("樟子松")); // 6 of the 7 pieces
    QCOMPARE(grouping.sums.pieces, 7);
    QCOMPARE(grouping.sums.volumeText(), QStringLiteral("2.2884"));

    import::ImportHeader header{"东港木业", "李四", species, QDate(2026, 12, 13), "JAS", std::nullopt};
    const editor::SaveResult saved = import::saveImportedOrder(fixture.db(), header, test::importFixture(file), list.rows, grouping);
    QVERIFY2(saved.ok, qPrintable(saved.error));

    QCOMPARE(storedLines(fixture.db(), saved.number), lines);
    QCOMPARE(fixture.scalar("SELECT [客户名称] || '|' || [经手人] || '|' || [材种] || '|' || [检尺日期] "
                            "|| '|' || [根数] || '|' || [材积] || '|' || [订单类型] FROM [码单表] "
                            "WHERE [检尺码单号] = ?", {saved.number}).toString(),
             QStringLiteral("东港木业|李四|樟子松|2026-12-13|7|2.2884|原木订单"));

    QList<data::PackingRow> rows;
    QCOMPARE(data::PackingRowTable(fixture.db()).readOrder(saved.number, &rows), QString());
    QCOMPARE(rows.size(), 4);
    // The blank line of the UTF-8 file is row 4, so its last rows are 5 and 6.
    QCOMPARE(rows.last().rowNumber, file == "packing-utf8.csv" ? 6 : 5);
    QCOMPARE(rows.at(1).declared.toDouble(), 0.15); // the xlsx holds a formula there
    QCOMPARE(rows.at(0).supplierScale, QStringLiteral("JAS"));
    data::PackingImport note;
    bool found = false;
    QCOMPARE(data::PackingRowTable(fixture.db()).readImport(saved.number, &note, &found), QString());
    QVERIFY(found);
    QCOMPARE(note.file, file);
    QCOMPARE(note.rows, 4);
    QCOMPARE(note.leftOut, 0);

    QList<data::DeclaredLine> declared;
    QCOMPARE(data::PackingRowTable(fixture.db()).declaredByLine(saved.number, &declared), QString());
    QStringList sums;
    for (const data::DeclaredLine &line : declared)
        sums << QStringLiteral("%1|%2|%3|%4|%5").arg(line.species).arg(line.length).arg(line.diameter)
                    .arg(line.declared, 0, 'f', 4).arg(line.supplierScale);
    if (species.isEmpty())
        QCOMPARE(sums, (QStringList{"樟子松|4|20|0.4500|JAS", "樟子松|6|30|1.5000|JAS",
                                    "落叶松|4|20|0.1400|JAS"}));
    else
        QCOMPARE(sums, (QStringList{"樟子松|4|20|0.5900|JAS", "樟子松|6|30|1.5000|JAS"}));

    // The comparison shows what was paid for beside the tally: 0.3 + 0.15 +
    // 1.5 + 0.14 declared against the 2.2884 m³ tallied.
    compare::LoadFailure failure = compare::LoadFailure::None;
    const auto comparison = compare::loadComparison(fixture.db(), saved.number, {}, &failure, &error);
    QVERIFY2(comparison, qPrintable(error));
    QCOMPARE(comparison->columns.size(), 2);
    const compare::CompareColumn &declaredColumn = comparison->columns.at(1);
    QCOMPARE(declaredColumn.name, QStringLiteral("declared"));
    QCOMPARE(declaredColumn.title, QStringLiteral("来货材积（JAS）"));
    QCOMPARE(declaredColumn.totalText(), QStringLiteral("2.0900"));
    QCOMPARE(declaredColumn.refusedLines, 0);
    QVERIFY(declaredColumn.gbRatio());
    QCOMPARE(QString::number(*declaredColumn.gbRatio(), 'f', 4), QStringLiteral("1.0949"));

    // A line of an imported size added later is tallied, but what the
    // supplier declared for that size is still paid once.
    QVERIFY(fixture.exec("INSERT INTO [详单表] ([订单编号], [材种], [长], [径], [根], [材积], [价值]) "
                          "SELECT [订单编号], [材种], [长], [径], [根], [材积], [价值] FROM [详单表] "
                          "WHERE [订单编号] = ? ORDER BY [ID] LIMIT 1", {saved.number}));
    const auto withAddedLine = compare::loadComparison(fixture.db(), saved.number, {}, &failure, &error);
    QVERIFY2(withAddedLine, qPrintable(error));
    QCOMPARE(withAddedLine->columns.at(1).totalText(), QStringLiteral("2.0900"));
    QCOMPARE(withAddedLine->columns.at(1).refusedLines, 1);
    QCOMPARE(QString::number(*withAddedLine->columns.at(1).gbRatio(), 'f', 4), QStringLiteral("1.0949"));
}

void TestImport::badRowsAreNamedAndNothingIsKept_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("dateProblem");
    // The fourth row's length is a date: text in a CSV, a date cell in the
    // spreadsheets.
    QTest::newRow("csv") << "bad-rows.csv" << "第 4 行（列 B）：长度“2024-03-05”不是数字";
    QTest::newRow("xlsx") << "bad-rows.xlsx" << "第 4 行（列 B）：长度是日期（45356），不是数字";
    QTest::newRow("xls") << "bad-rows.xls" << "第 4 行（列 B）：长度是日期（2024-03-05），不是数字";
}

void TestImport::badRowsAreNamedAndNothingIsKept()
{
    QFETCH(QString, file);
    QFETCH(QString, dateProblem);
    const import::PackingList list = read(file);
    QCOMPARE(list.error, QString());
    QVERIFY(!list.ok());
    QCOMPARE(list.problems,
             (QStringList{"第 3 行（列 B）：长度“abc”不是数字", dateProblem,
                          "第 5 行（列 D）：根数“2.5”不是正整数",
                          "第 6 行（列 B）：没有长度和径级（只有捆号 B5）",
                          "第 7 行（列 C）：径级必须大于 0（是 -2）",
                          "第 8 行（列 E）：来货材积“x”不是数字"}));
    QCOMPARE(list.badRows, (QList<int>{3, 4, 5, 6, 7, 8}));
    QCOMPARE(list.rows.size(), 1); // only row 2 passed
    QCOMPARE(list.rows.first().sheetRow, 2);
}

void TestImport::badFilesEndInAMessage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("unpackLimit");
    QTest::addColumn<QString>("message");
    const qint64 normal = import::SourceOptions().maxUnpackedBytes;
    QTest::newRow("a PDF named .xlsx") << "renamed-pdf.xlsx" << normal << "这是一个 PDF 文件";
    // The limit that refuses a sheet inflating past 200 MB, scaled down to
    // this small sheet.
    QTest::newRow("sheet inflating past the limit") << "packing-en.xlsx" << qint64(2000) << "解压后超过";
    QTest::newRow("merged length cell") << "merged.xlsx" << normal << "第 3 行（列 B）：没有长度";
    QTest::newRow("no sheet of that name") << "packing-en.xlsx" << normal << "没有名为“装箱单”的工作表";
}

void TestImport::badFilesEndInAMessage()
{
    QFETCH(QString, file);
    QFETCH(qint64, unpackLimit);
    QFETCH(QString, message);
    import::ReadOptions options;
    options.source.maxUnpackedBytes = unpackLimit;
    if (QTest::currentDataTag() == QByteArray("no sheet of that name"))
        options.source.sheetName = QStringLiteral("装箱单");
    const import::PackingList list = read(file, options);
    QVERIFY(!list.ok());
    const QString shown = list.error + list.problemText();
    QVERIFY2(shown.contains(message), qPrintable(shown));
    if (file == "merged.xlsx")
        QVERIFY2(list.note.contains("B2:B3"), qPrintable(list.note));
}

void TestImport::titlesAndLettersMapColumns_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("expected"); // length|diameter|pieces|declared|bundle of the one row
    QTest::newRow("case, blanks and units ignored")
        << QByteArray("LOG NO, length ( m ),Dia（cm）,QTY,cbm\nX7,5.2,24,3,0.8\n") << QString()
        << "5.2|24|3|0.8|X7";
    QTest::newRow("the program's own titles")
        << QByteArray("捆号,长度,径级,根数,来货材积\nX7,5.2,24,3,0.8\n") << QString()
        << "5.2|24|3|0.8|X7";
    QTest::newRow("unknown titles left alone")
        << QByteArray("备注,L,D\n好,5.2,24\n") << QString() << "5.2|24|1|-|";
    QTest::newRow("letters, title row skipped")
        << QByteArray("a,b,c,d\n9,5.2,24,2\n") << "length=B,diameter=C,pieces=D,bundle=A"
        << "5.2|24|2|-|9";
    QTest::newRow("letters, no title row")
        << QByteArray("9,5.2,24,2\n") << "length=b,diameter=c" << "5.2|24|1|-|";
    // 16 ft and 10 in by the titles the letters point at: 4.8 m and 26 cm.
    QTest::newRow("letters keep the titles' units")
        << QByteArray("a,长度(ft),径(in)\n9,16,10\n") << "length=B,diameter=C" << "4.8|26|1|-|";
}

void TestImport::titlesAndLettersMapColumns()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, columns);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    import::ReadOptions options;
    if (!columns.isEmpty()) {
        QString error;
        options.columns = import::parseColumnsOption(columns, {}, &error);
        QVERIFY2(options.columns, qPrintable(error));
    }
    const import::PackingList list =
        import::readPackingList(writeTemp(dir, "list.csv", csv), options);
    QVERIFY2(list.ok(), qPrintable(list.error + list.problemText()));
    QCOMPARE(list.rows.size(), 1);
    const import::ImportedRow &row = list.rows.first();
    QCOMPARE(QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(row.length)
                 .arg(row.diameter)
                 .arg(row.pieces)
                 .arg(row.declared ? QString::number(*row.declared) : QStringLiteral("-"), row.bundle),
             expected);
}

void TestImport::convertedSizesBecomeNationalCheckSizes_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<bool>("gbClasses");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("diameter");
    QTest::addColumn<QString>("given"); // the row's sizes as given
    // 15 ft = 4.572 m: 4.6 m less 2 cm is more, so the class below, 4.4 m
    // (not 4.57 m, which a scaler in feet reads as 14 ft). 10 in = 25.4 cm:
    // 24 cm and a remainder of 1.4 cm, up to 26.
    QTest::newRow("feet and inches") << QByteArray("Length (ft),Diameter (in)\n15,10\n") << false
                                     << 4.4 << 26 << "15 英尺 × 10 英寸";
    // 16 ft = 4.8768 m: within the class 4.8 m, the rest not counted.
    QTest::newRow("16 ft") << QByteArray("Length (ft),Diameter (in)\n16,10\n") << false << 4.8 << 26
                           << "16 英尺 × 10 英寸";
    QTest::newRow("11.5 in") << QByteArray("长度(英尺),径(英寸)\n12.9,11.5\n") << false << 3.8 << 30
                             << "12.9 英尺 × 11.5 英寸";
    // 30.5 cm: an even class and less than 1 cm over; 31.5 cm: 1.5 cm over.
    QTest::newRow("millimetres down") << QByteArray("长度(m),径(mm)\n4,305\n") << false << 4.0 << 30
                                      << "4 米 × 305 毫米";
    QTest::newRow("millimetres up") << QByteArray("长度(m),径(mm)\n4,315\n") << false << 4.0 << 32
                                    << "4 米 × 315 毫米";
    // Metric sizes stay as the list gives them unless asked.
    QTest::newRow("metric as given") << QByteArray("长度(m),径(cm)\n3.9,13.6\n") << false << 3.9 << 14
                                     << "3.9 米 × 13.6 厘米";
    QTest::newRow("metric classed") << QByteArray("长度(m),径(cm)\n3.9,13.6\n") << true << 3.8 << 13
                                    << "3.9 米 × 13.6 厘米";
    QTest::newRow("2 cm short counts") << QByteArray("长度(cm),径(cm)\n398,30\n") << true << 4.0 << 30
                                       << "398 厘米 × 30 厘米";
}

void TestImport::convertedSizesBecomeNationalCheckSizes()
{
    QFETCH(QByteArray, csv);
    QFETCH(bool, gbClasses);
    QFETCH(double, length);
    QFETCH(int, diameter);
    QFETCH(QString, given);
    QTemporaryDir dir;
    import::ReadOptions options;
    options.gbClasses = gbClasses;
    const import::PackingList list = import::readPackingList(writeTemp(dir, "list.csv", csv), options);
    QVERIFY2(list.ok(), qPrintable(list.error + list.problemText()));
    QCOMPARE(list.rows.at(0).length, length);
    QCOMPARE(list.rows.at(0).diameter, diameter);
    QCOMPARE(rules::givenSizeText(list.rows.at(0).givenLength, list.rows.at(0).givenDiameter), given);

    // The tally line gets the check sizes as numbers, and the supplier's
    // size to show beside them where they differ.
    const auto grouping = import::groupRows(list.rows, "樟子松", [](const QString &, const QString &, QString *) {
        return std::optional<QString>("0");
    });
    QVERIFY2(grouping.ok(), qPrintable(grouping.problemText()));
    const editor::TallyLine &line = grouping.lines.first();
    QCOMPARE(line.length.toDouble(), length);
    QCOMPARE(line.diameter.toLongLong(), qlonglong(diameter));
    QCOMPARE(line.givenSize, list.rows.at(0).classed() ? given : QString());
}

void TestImport::sizesNoLogHasAreRowProblems_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("problem"); // empty: the row 4 m × 30 cm
    QTest::newRow("centimetres and millimetres by title") << QByteArray("长度(cm),径(mm)\n400,300\n") << QString();
    QTest::newRow("厘米 and 毫米") << QByteArray("长度（厘米）,直径（毫米）\n400,300\n") << QString();
    QTest::newRow("a length in cm read as m") << QByteArray("长度,径\n400,30\n")
                                              << "第 2 行（列 A）：长度 400 米 超过 30 米";
    QTest::newRow("a diameter in mm read as cm") << QByteArray("长度,径\n4,3000\n")
                                                 << "第 2 行（列 B）：径级 3000 厘米 超过 300 厘米";
}

void TestImport::sizesNoLogHasAreRowProblems()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const import::PackingList list = import::readPackingList(writeTemp(dir, "list.csv", csv), {});
    QVERIFY(list.error.isEmpty());
    if (problem.isEmpty()) {
        QVERIFY2(list.ok(), qPrintable(list.problemText()));
        QCOMPARE(list.rows.at(0).length, 4.0);
        QCOMPARE(list.rows.at(0).diameter, 30);
        return;
    }
    QCOMPARE(list.rows.size(), 0);
    QCOMPARE(list.problemCount, 1);
    QVERIFY2(list.problems.first().startsWith(problem), qPrintable(list.problems.first()));
}

void TestImport::wholeFeetCompareAsTheScalesDo()
{
    // Every whole foot from 8 to 40 at 12 in, declared by Doyle: each
    // board-foot scale measures the feet the supplier wrote, exactly as
    // tesvane-calc does on the same feet and inches.
    QByteArray csv("Length (ft),Diameter (in),Pcs\n");
    for (int feet = 8; feet <= 40; ++feet)
        csv += QByteArray::number(feet) + ",12,2\n";
    QTemporaryDir dir;
    const QString path = writeTemp(dir, "feet.csv", csv);
    test::TempDatabase fixture;
    QVERIFY2(fixture.isOpen(), qPrintable(fixture.error()));
    const import::PackingList list = import::readPackingList(path, {});
    QVERIFY2(list.ok(), qPrintable(list.error + list.problemText()));
    QString error;
    const auto price = import::priceSource(fixture.db(), QStringLiteral("0"), &error);
    const auto grouping = import::groupRows(list.rows, "花旗松", *price);
    QVERIFY2(grouping.ok(), qPrintable(grouping.problemText()));
    QCOMPARE(grouping.lines.size(), 33); // no two feet share a check length
    const auto saved = import::saveImportedOrder(
        fixture.db(), {"甲", "乙", {}, QDate(2026, 12, 13), "doyle", std::nullopt}, path, list.rows, grouping);
    QVERIFY2(saved.ok, qPrintable(saved.error));

    QString scaleError;
    const auto scales = compare::scalesNamed({"doyle", "scribner", "intl"}, &scaleError);
    QVERIFY(scales);
    compare::LoadFailure failure = compare::LoadFailure::None;
    const auto comparison = compare::loadComparison(fixture.db(), saved.number, *scales, &failure, &error);
    QVERIFY2(comparison, qPrintable(error));
    for (const compare::CompareColumn &column : comparison->columns) {
        if (column.source != compare::ColumnSource::Scale)
            continue;
        QCOMPARE(column.refusedLines, 0);
        for (int feet = 8; feet <= 40; ++feet) {
            const auto byCalc = rules::calc::computeScaleCase(
                {"scale", column.name, QString::number(feet), "12", "2"});
            QCOMPARE(int(byCalc.status), int(rules::calc::CaseOutcome::Status::Computed));
            const QString lineTotal = QString::fromStdString(byCalc.text).section('\t', 1, 1);
            QVERIFY2(column.cells.at(feet - 8).text() == lineTotal,
                     qPrintable(QStringLiteral("%1 %2 ft: %3, calc %4")
                                    .arg(column.name).arg(feet).arg(column.cells.at(feet - 8).text(), lineTotal)));
        }
    }
    // 15 ft × 12 in is 60 board feet by Doyle, not the 56 of 14 ft.
    QCOMPARE(comparison->columns.at(1).cells.at(15 - 8).text(), QStringLiteral("120"));
}

void TestImport::boardFeetAreComparedWithBoardFeet_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("supplierScale");
    // Doyle: 15 ft × 12 in is 60 bd ft, 16 ft 64; the supplier declared
    // 120 and 128, two logs each.
    QTest::newRow("unit by title") << QByteArray("Length (ft),Diameter (in),Pcs,Volume (BF)\n15,12,2,120\n16,12,2,128\n")
                                   << "doyle";
    QTest::newRow("unit by the supplier scale") << QByteArray("Length (ft),Diameter (in),Pcs,Volume\n15,12,2,120\n16,12,2,128\n")
                                                << "多伊尔";
    QTest::newRow("thousands") << QByteArray("Length (ft),Diameter (in),Pcs,MBF\n15,12,2,0.12\n16,12,2,0.128\n")
                               << "Doyle";
}

void TestImport::boardFeetAreComparedWithBoardFeet()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, supplierScale);
    QTemporaryDir dir;
    const QString path = writeTemp(dir, "bf.csv", csv);
    test::TempDatabase fixture;
    QVERIFY2(fixture.isOpen(), qPrintable(fixture.error()));
    const import::PackingList list = import::readPackingList(path, {});
    QVERIFY2(list.ok(), qPrintable(list.error + list.problemText()));
    QString error;
    const auto price = import::priceSource(fixture.db(), QStringLiteral("0"), &error);
    const auto grouping = import::groupRows(list.rows, "花旗松", *price);
    const auto check = import::checkDeclared(grouping, list.rows, list.declaredUnit(), supplierScale);
    QVERIFY(check);
    QCOMPARE(int(check->unit), int(rules::scales::VolumeUnit::BoardFoot));
    QCOMPARE(check->declared, 248.0);
    QCOMPARE(check->ours.value_or(-1), 248.0);
    QCOMPARE(check->gain.value_or(-1), 0.0);

    const auto saved = import::saveImportedOrder(fixture.db(), {"甲", "乙", {}, QDate(2026, 12, 13), supplierScale, std::nullopt},
                                                 path, list.rows, grouping, list.declaredUnit());
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(fixture.scalar("SELECT DISTINCT [来货材积单位] FROM [来货码单表]").toString(), QStringLiteral("bf"));
    compare::LoadFailure failure = compare::LoadFailure::None;
    const auto comparison = compare::loadComparison(fixture.db(), saved.number, {}, &failure, &error);
    QVERIFY2(comparison, qPrintable(error));
    const compare::CompareColumn &declared = comparison->columns.at(1);
    QCOMPARE(declared.name, QStringLiteral("declared"));
    QCOMPARE(int(declared.unit), int(rules::scales::VolumeUnit::BoardFoot));
    QCOMPARE(declared.totalText(), QStringLiteral("248.00"));
    // Never a ratio of GB m³ to board feet; the gain is against Doyle's own
    // board feet of the same logs.
    QVERIFY(!declared.gbRatio());
    QCOMPARE(compare::gainText(declared.gain()), QStringLiteral("+0.00%"));
    QCOMPARE(declared.sameUnitTotal.value_or(rules::Fixed4()).fixedText(0), QStringLiteral("248"));
}

void TestImport::aRememberedMappingKeepsItsUnits_data()
{
    QTest::addColumn<QByteArray>("titles");
    QTest::addColumn<double>("length");   // m, of the row 16,20
    QTest::addColumn<double>("diameter"); // cm
    // 16 ft = 4.8768 m, the check length 4.8 m; 20 in = 50.8 cm, the check
    // diameter 50 cm.
    QTest::newRow("m,cm") << QByteArray("长度(m),径(cm)") << 16.0 << 20.0;
    QTest::newRow("ft,in") << QByteArray("长度(ft),径(in)") << 4.8 << 50.0;
    QTest::newRow("ft,cm") << QByteArray("长度(ft),径(cm)") << 4.8 << 20.0;
    QTest::newRow("m,in") << QByteArray("长度(m),径(in)") << 16.0 << 50.0;
}

void TestImport::aRememberedMappingKeepsItsUnits()
{
    QFETCH(QByteArray, titles);
    QFETCH(double, length);
    QFETCH(double, diameter);
    QTemporaryDir dir;
    const QString path = writeTemp(dir, "list.csv", titles + "\n16,20\n");
    const import::PackingList first = import::readPackingList(path, {});
    QVERIFY2(first.ok(), qPrintable(first.error + first.problemText()));
    QCOMPARE(first.rows.at(0).length, length);
    QCOMPARE(first.rows.at(0).diameter, diameter);

    // Remembered and recalled through a settings file, then used on the
    // same file: the sizes come out the same.
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    import::MappingMemory memory(&settings, QStringLiteral("import-mappings"));
    memory.remember(QStringLiteral("key"), first.map);
    settings.sync();
    QSettings reread(dir.filePath("settings.ini"), QSettings::IniFormat);
    const auto recalled =
        import::MappingMemory(&reread, QStringLiteral("import-mappings")).recall(QStringLiteral("key"));
    QVERIFY(recalled);
    import::ReadOptions options;
    options.chosen = *recalled;
    const import::PackingList again = import::readPackingList(path, options);
    QVERIFY2(again.ok(), qPrintable(again.error + again.problemText()));
    QCOMPARE(again.rows.at(0).length, length);
    QCOMPARE(again.rows.at(0).diameter, diameter);

    // A file whose titles name other units is another file: the mapping is
    // not recalled for it, and recalled units never override its titles.
    using Kind = import::Cell::Kind;
    const QList<import::Cell> titlesInFeet{{Kind::Text, "长度(ft)"}, {Kind::Text, "径(in)"}};
    const QList<import::Cell> titlesInMetres{{Kind::Text, "长度(m)"}, {Kind::Text, "径(cm)"}};
    QVERIFY(import::titleKey(titlesInFeet) != import::titleKey(titlesInMetres));
    import::ColumnMap overTitles = *recalled;
    import::applyTitleUnits(&overTitles, titlesInFeet);
    QCOMPARE(int(overTitles.units.length), int(rules::SizeUnit::Foot));
    QCOMPARE(int(overTitles.units.diameter), int(rules::SizeUnit::Inch));
}

void TestImport::problemsBeyondFiftyAreCounted()
{
    QByteArray csv = "长,径\n";
    for (int i = 0; i < 60; ++i)
        csv += "x,20\n";
    QTemporaryDir dir;
    const import::PackingList list = import::readPackingList(writeTemp(dir, "many.csv", csv), {});
    QCOMPARE(list.problemCount, 60);
    QCOMPARE(list.problems.size(), 50);
    QCOMPARE(list.problems.last(), QStringLiteral("第 51 行（列 A）：长度“x”不是数字"));
    QVERIFY(list.problemText().endsWith("……共 60 个问题（只列出前 50 个）。"));
}

void TestImport::sizesTheRuleRefusesAreNamed()
{
    // Below 4 cm a log of 2 to 10 m has no volume under the national rule.
    QTemporaryDir dir;
    const import::PackingList list =
        import::readPackingList(writeTemp(dir, "small.csv", "长,径,根\n4,20,1\n4,2,3\n"), {});
    QVERIFY(list.ok());
    const auto grouping = import::groupRows(list.rows, "樟子松", [](const QString &, const QString &, QString *) {
        return std::optional<QString>("0");
    });
    QVERIFY(!grouping.ok());
    QCOMPARE(grouping.problemCount, 1);
    QVERIFY2(grouping.problems.first().startsWith("第 3 行：长度 4 米、径级 2 厘米无法计算材积："),
             qPrintable(grouping.problems.first()));
}

void TestImport::smartPriceFillsTheCommonPrice()
{
    test::TempDatabase fixture;
    QVERIFY(fixture.isOpen());
    QVERIFY(fixture.exec("UPDATE [系统表] SET [启用单价模式] = '真'"));
    QVERIFY(fixture.exec("INSERT INTO [单价表] ([类型], [长（M）], [宽、径（CM）], [高（CM）], [单价]) "
                         "VALUES ('原木', 4, 20, 0, 500)"));
    const import::PackingList list = read("packing-utf8.csv");
    QString error;
    auto price = import::priceSource(fixture.db(), std::nullopt, &error);
    QVERIFY2(price, qPrintable(error));
    import::TallyGrouping grouping = import::groupRows(list.rows, {}, *price);
    // 0.4806 × 500 and 0.1602 × 500; no common price for 6 m × 30 cm.
    QCOMPARE(grouping.sums.valueText(), QStringLiteral("320.4"));

    price = import::priceSource(fixture.db(), QStringLiteral("100"), &error);
    grouping = import::groupRows(list.rows, {}, *price);
    QCOMPARE(grouping.sums.valueText(), QStringLiteral("228.84"));
}

void TestImport::deletingTheOrderDeletesItsPackingRows()
{
    test::TempDatabase fixture;
    QVERIFY(fixture.isOpen());
    const import::PackingList list = read("packing-utf8.csv");
    QString error;
    const auto price = import::priceSource(fixture.db(), QStringLiteral("0"), &error);
    const auto grouping = import::groupRows(list.rows, {}, *price);
    const auto saved = import::saveImportedOrder(
        fixture.db(), {"甲", "乙", {}, QDate(2026, 12, 13), "JAS", std::nullopt}, "packing-utf8.csv",
        list.rows, grouping);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(fixture.scalar("SELECT count(*) FROM [来货码单表]").toInt(), 4);
    QCOMPARE(app::deleteOrder(fixture.db(), saved.number), QString());
    QCOMPARE(fixture.scalar("SELECT count(*) FROM [来货码单表]").toInt(), 0);
    QCOMPARE(fixture.scalar("SELECT count(*) FROM [来货码单导入表]").toInt(), 0);
    QCOMPARE(fixture.scalar("SELECT count(*) FROM [详单表]").toInt(), 0);
}

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
