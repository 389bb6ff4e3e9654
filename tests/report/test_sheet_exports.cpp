// The .xlsx export read back from its XML, and the printed grid read back
// from its PDF.
#include "PdfReader.h"
#include "XlsxReader.h"
#include "report/GridPrint.h"
#include "report/LinesXlsx.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tesvane::report;
using tesvane::test::pdfPageCount;
using tesvane::test::pdfText;
using tesvane::test::squeezed;
using tesvane::test::worksheetCells;

namespace {

TallySheet sheetOf(const QString &kind)
{
    TallySheet sheet;
    sheet.orderNumber = QStringLiteral("JC20261212103000123");
    sheet.orderKind = kind;
    sheet.lines = {
        {QStringLiteral("樟子松"), 6, 24, QVariant(), 10, 0.1, 1200, 120},
        {QStringLiteral("红松"), 4.5, 30, 5, 3, 0.945, 980.5, 926.57},
    };
    sheet.totalPieces = QStringLiteral("13");
    sheet.totalVolume = QStringLiteral("1.045");
    sheet.totalValue = QStringLiteral("1046.57");
    return sheet;
}

} // namespace

class SheetExportsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void xlsxHoldsLinesAndSums_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("secondLine");
        QTest::addColumn<QStringList>("sums");
        QTest::newRow("sawn timber")
            << QStringLiteral("锯材订单")
            << QStringList{"材种", "长(M)", "宽(CM)", "高(CM)", "根", "材积", "单价(元)", "价值(元)"}
            << QStringList{"红松", "4.5", "30", "5", "3", "0.945", "980.5", "926.57"}
            << QStringList{"合计", "", "", "", "13", "1.045", "", "1046.57"};
        QTest::newRow("logs, no height column")
            << QStringLiteral("原木订单")
            << QStringList{"材种", "长(M)", "径(CM)", "根", "材积", "单价(元)", "价值(元)"}
            << QStringList{"红松", "4.5", "30", "3", "0.945", "980.5", "926.57"}
            << QStringList{"合计", "", "", "13", "1.045", "", "1046.57"};
    }

    void xlsxHoldsLinesAndSums()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, secondLine);
        QFETCH(QStringList, sums);
        const QString path = m_dir.filePath(QStringLiteral("lines %1.xlsx").arg(QTest::currentDataTag()));
        QString error;
        QVERIFY2(writeLinesXlsx(sheetOf(kind), path, &error), qPrintable(error));
        const QMap<QString, tesvane::test::XlsxCell> cells = worksheetCells(path);
        QVERIFY(!cells.isEmpty());
        const auto at = [&cells](int column, int row) {
            return cells.value(QChar(u'A' + column) + QString::number(row));
        };
        for (int c = 0; c < titles.size(); ++c) {
            QCOMPARE(at(c, 1).value, titles[c]);
            // numbers stay numbers (written with 16 digits: compare as numbers)
            QCOMPARE(at(c, 3).number, c > 0);
            if (c > 0)
                QCOMPARE(at(c, 3).value.toDouble(), secondLine[c].toDouble());
            else
                QCOMPARE(at(c, 3).value, secondLine[c]);
            if (at(c, 4).number)
                QCOMPARE(at(c, 4).value.toDouble(), sums[c].toDouble());
            else
                QCOMPARE(at(c, 4).value, sums[c]);
        }
        // a log line has no height: the cell is left out, not written as 0
        if (kind == QStringLiteral("锯材订单"))
            QVERIFY(!cells.contains(QStringLiteral("D2")));
        QCOMPARE(at(0, 2).value, QStringLiteral("樟子松"));
        QVERIFY(!cells.contains(QStringLiteral("A5")));
    }

    void xlsxReplacesAnOldFileAndLeavesNothingOnFailure()
    {
        const QString path = m_dir.filePath(QStringLiteral("again.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QString error;
        QVERIFY2(writeLinesXlsx(sheetOf(QStringLiteral("原木订单")), path, &error), qPrintable(error));
        QCOMPARE(worksheetCells(path).value(QStringLiteral("A2")).value, QStringLiteral("樟子松"));

        const QString unwritable = m_dir.filePath(QStringLiteral("no-such-folder/lines.xlsx"));
        QVERIFY(!writeLinesXlsx(sheetOf(QStringLiteral("原木订单")), unwritable, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(unwritable));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".again")),
                 QStringList());
    }

    void gridPrintsEveryRowWithTitlesOnEachPage()
    {
        GridContent grid;
        grid.title = QStringLiteral("订单编号：YM1 [客户] 王五");
        grid.headers = {QStringLiteral("材种"), QStringLiteral("长(M)"), QStringLiteral("根"),
                        QStringLiteral("价值(元)")};
        grid.widths = {70, 80, 80, 100};
        grid.alignments = {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
        for (int i = 0; i < 70; ++i)
            grid.rows.append({QStringLiteral("樟子松"), QStringLiteral("6"), QString::number(1000 + i),
                              QStringLiteral("12.5")});
        grid.footer = {QString(), QString(), QStringLiteral("70"), QStringLiteral("875")};

        const QString path = m_dir.filePath(QStringLiteral("grid.pdf"));
        QString error;
        QVERIFY2(writeGridPdf(grid, path, &error), qPrintable(error));

        const int pages = pdfPageCount(path);
        QVERIFY(pages >= 2);
        QString all;
        for (int page = 1; page <= pages; ++page) {
            const QString text = squeezed(pdfText(path, page));
            QVERIFY2(text.startsWith(QStringLiteral("订单编号：YM1[客户]王五材种长(M)根价值(元)")),
                     qPrintable(text));
            QVERIFY(text.endsWith(QStringLiteral("第%1页共%2页").arg(page).arg(pages)));
            all += text;
        }
        qsizetype from = 0;
        for (int i = 0; i < 70; ++i) {
            const QString row = QStringLiteral("樟子松6%1").arg(1000 + i) + QStringLiteral("12.5");
            from = all.indexOf(row, from);
            QVERIFY2(from >= 0, qPrintable(row));
        }
        QVERIFY(all.contains(QStringLiteral("70875")));
    }
};

QTEST_MAIN(SheetExportsTest)
#include "test_sheet_exports.moc"
