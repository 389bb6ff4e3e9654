// Display formats, the tally sheet's variable handler and the page layout,
// without painting.
#include "report/BandedReport.h"
#include "report/DisplayFormat.h"
#include "report/TallySheet.h"
#include "report/TallySheetTemplate.h"

#include <QtTest>

using namespace tesvane::report;

class ReportFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void displayText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        const QString f1 = QStringLiteral("%2.1f");
        const QString f2 = QStringLiteral("%2.2f");
        const QString f4 = QStringLiteral("%2.4f");
        QTest::newRow("length 6") << QVariant(6.0) << f1 << "6.0";
        QTest::newRow("volume 0.1") << QVariant(0.1) << f4 << "0.1000";
        QTest::newRow("price 1200 stored whole") << QVariant(qlonglong(1200)) << f2 << "1200.00";
        QTest::newRow("diameter 24 no format") << QVariant(24) << QString() << "24";
        QTest::newRow("whole double no format") << QVariant(24.0) << QString() << "24";
        QTest::newRow("half rounds away from zero") << QVariant(2.25) << f1 << "2.3";
        QTest::newRow("shortest decimal form, not binary") << QVariant(0.285) << f2 << "0.29";
        QTest::newRow("carry into whole part") << QVariant(9.995) << f2 << "10.00";
        QTest::newRow("negative") << QVariant(-1.005) << f2 << "-1.01";
        QTest::newRow("negative rounding to zero") << QVariant(-0.001) << f2 << "0.00";
        QTest::newRow("width pads") << QVariant(0) << QStringLiteral("%6.1f") << "   0.0";
        QTest::newRow("text of a sum") << QVariant(QStringLiteral("0.7066")) << f4 << "0.7066";
        QTest::newRow("general text sum") << QVariant(QStringLiteral("847.9")) << f2 << "847.90";
        QTest::newRow("not a number prints as given") << QVariant(QStringLiteral("红松")) << f2 << "红松";
        QTest::newRow("null prints nothing") << QVariant() << f2 << "";
        QTest::newRow("empty prints nothing") << QVariant(QString()) << f2 << "";
        QTest::newRow("tiny volume") << QVariant(0.00005) << f4 << "0.0001";
    }

    void displayText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(tesvane::report::displayText(value, format), expected);
    }

    void variableHandler_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("expected");
        QTest::newRow("标题") << "标题" << true << "年度码单";
        QTest::newRow("订单编号") << "订单编号" << true << "JC2026'1";
        QTest::newRow("客户") << "客户" << true << "李四";
        QTest::newRow("客户名称") << "客户名称" << true << "李四";
        QTest::newRow("规格") << "规格" << true << "规    格";
        QTest::newRow("数量") << "数量" << true << "数    量";
        QTest::newRow("金额") << "金额" << true << "金    额（元）";
        QTest::newRow("价值") << "价值" << true << "价值";
        QTest::newRow("总根数") << "总根数" << true << "7";
        QTest::newRow("总材积") << "总材积" << true << "0.7066";
        QTest::newRow("总价值") << "总价值" << true << "847.9";
        QTest::newRow("单位") << "单位" << true << "林海木业";
        QTest::newRow("签字") << "签字" << true << "签字确认：";
        QTest::newRow("第") << "第" << true << "第";
        QTest::newRow("页共") << "页共" << true << "页  共";
        QTest::newRow("页") << "页" << true << "页";
        QTest::newRow("unknown") << "经手人" << false << "unchanged";
        QTest::newRow("partial name") << "标" << false << "unchanged";
    }

    void variableHandler()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        QFETCH(QString, expected);
        TallySheet sheet;
        sheet.title = QStringLiteral("年度码单");
        sheet.orderNumber = QStringLiteral("JC2026'1");
        sheet.customer = QStringLiteral("李四");
        sheet.company = QStringLiteral("林海木业");
        sheet.totalPieces = QStringLiteral("7");
        sheet.totalVolume = QStringLiteral("0.7066");
        sheet.totalValue = QStringLiteral("847.9");
        QString value = QStringLiteral("unchanged");
        QCOMPARE(prt1GetValue(sheet, name, value), known);
        QCOMPARE(value, expected);
    }

    void pagesHoldTwentyRowsAndTheSummaryWhereItFits_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("no rows: header and summary") << 0 << 1;
        QTest::newRow("summary fits under 17 rows") << 17 << 1;
        QTest::newRow("summary moves on after 18 rows") << 18 << 2;
        QTest::newRow("20 rows fill a page") << 20 << 2;
        QTest::newRow("21 rows") << 21 << 2;
        QTest::newRow("60 rows") << 60 << 4;
    }

    void pagesHoldTwentyRowsAndTheSummaryWhereItFits()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        TallySheet sheet;
        for (int i = 0; i < rows; ++i)
            sheet.lines.append(SheetLine{QStringLiteral("松"), 2, 20, {}, 1, 0.1, 1, 0.1});
        const BandedReport report(tallySheetTemplate(), reportData(sheet));
        QCOMPARE(report.pageCount(), pages);
        int dataBands = 0;
        int summaries = 0;
        for (const auto &page : report.pages()) {
            QCOMPARE(page.first().band->kind, BandKind::PageHeader);
            QCOMPARE(page.last().band->kind, BandKind::PageFooter);
            QCOMPARE(page.last().top, 263.0); // foot of the printable area
            for (const BandPlacement &placement : page) {
                dataBands += placement.band->kind == BandKind::MasterData;
                summaries += placement.band->kind == BandKind::ReportSummary;
                QVERIFY(placement.top + placement.band->height <= 277.0 + 1e-9);
            }
        }
        QCOMPARE(dataBands, rows);
        QCOMPARE(summaries, 1);
    }
};

QTEST_GUILESS_MAIN(ReportFormatTest)
#include "test_report_format.moc"
