// The tally sheet written as a real PDF and read back with poppler's tools.
#include "PdfReader.h"
#include "report/TallySheetPrint.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tesvane::report;
using tesvane::test::occurrences;
using tesvane::test::pdfPage;
using tesvane::test::pdfPageCount;
using tesvane::test::pdfText;
using tesvane::test::squeezed;

namespace {

const QDateTime preparedAt(QDate(2026, 12, 12), QTime(10, 30, 0));

SheetLine logLine(int diameter, const QString &species = QStringLiteral("樟子松"))
{
    return {species, 6, diameter, QVariant(), 10, 0.1, 1200, 120};
}

TallySheet sampleSheet()
{
    TallySheet sheet;
    sheet.title = QStringLiteral("林海木材检尺码单");
    sheet.company = QStringLiteral("林海木业有限公司");
    sheet.customer = QStringLiteral("王五");
    sheet.orderNumber = QStringLiteral("YM20261212103000123");
    sheet.orderKind = QStringLiteral("原木订单");
    sheet.lines = {logLine(24), {QStringLiteral("红松"), 4.5, 30, 5, 3, 0.945, 980.5, 926.57}};
    sheet.totalPieces = QStringLiteral("13");
    sheet.totalVolume = QStringLiteral("1.045");
    sheet.totalValue = QStringLiteral("1046.57");
    return sheet;
}

// Pixels darker than paper inside a rectangle given in millimetres.
int darkPixels(const QImage &image, int dpi, const QRectF &mm)
{
    const auto px = [dpi](double v) { return qRound(v * dpi / 25.4); };
    int dark = 0;
    for (int y = px(mm.top()); y < px(mm.bottom()); ++y) {
        for (int x = px(mm.left()); x < px(mm.right()); ++x)
            dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    }
    return dark;
}

} // namespace

class TallySheetPdfTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString write(const TallySheet &sheet, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QString error;
        if (!writeTallySheetPdf(sheet, path, &error, preparedAt))
            qWarning("writeTallySheetPdf: %s", qPrintable(error));
        return path;
    }

private slots:
    void oneSheetShowsEveryPartWithItsFormats()
    {
        const QString path = write(sampleSheet(), QStringLiteral("sample.pdf"));
        QCOMPARE(pdfPageCount(path), 1);
        const QString text = squeezed(pdfText(path));
        const QStringList expected = {
            QStringLiteral("林海木材检尺码单"),
            QStringLiteral("客户名称：王五"),
            QStringLiteral("订单编号：YM20261212103000123"),
            // the two-row heading
            QStringLiteral("材种"), QStringLiteral("规格"), QStringLiteral("数量"),
            QStringLiteral("金额（元）"), QStringLiteral("长度M"), QStringLiteral("径级CM"),
            QStringLiteral("宽度"), QStringLiteral("厚度CM"), QStringLiteral("根块"),
            QStringLiteral("材积M3"), QStringLiteral("单价"), QStringLiteral("价值"),
            // rows: 6 -> 6.0, 24 -> 24, 0.1 -> 0.1000, 1200 -> 1200.00; no height on a log line
            QStringLiteral("樟子松6.024100.10001200.00120.00"),
            QStringLiteral("红松4.530530.9450980.50926.57"),
            // totals: pieces as given, volume four decimals, value two
            QStringLiteral("合计131.04501046.57"),
            QStringLiteral("制表单位：林海木业有限公司"),
            QStringLiteral("出单日期：2026-12-1210:30:00"),
            QStringLiteral("签字确认："),
            QStringLiteral("第1页共1页"),
        };
        for (const QString &part : expected)
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in ") + text));
        QCOMPARE(occurrences(text, QStringLiteral("合计")), 1);
    }

    void longSheetRepeatsHeadingAndPrintsSummaryOnce()
    {
        TallySheet sheet = sampleSheet();
        sheet.lines.clear();
        for (int i = 0; i < 60; ++i)
            sheet.lines.append(logLine(100 + i));
        const QString path = write(sheet, QStringLiteral("long.pdf"));

        // 20 rows fit between the heading and the footer; the summary needs
        // a fourth page.
        const int pages = pdfPageCount(path);
        QCOMPARE(pages, 4);
        QString allRows;
        for (int page = 1; page <= pages; ++page) {
            const QString text = squeezed(pdfText(path, page));
            QCOMPARE(occurrences(text, QStringLiteral("林海木材检尺码单")), 1);
            QVERIFY(text.contains(QStringLiteral("客户名称：王五")));
            QVERIFY(text.contains(QStringLiteral("订单编号：YM20261212103000123")));
            QVERIFY(text.contains(QStringLiteral("规格")));
            QVERIFY(text.contains(QStringLiteral("长度M")));
            QCOMPARE(text.contains(QStringLiteral("合计")), page == pages);
            QCOMPARE(text.contains(QStringLiteral("签字确认：")), page == pages);
            // the page count sits at the right of the page's foot
            const QString foot = squeezed(pdfText(path, page, QRectF(130, 270, 80, 27)));
            QCOMPARE(foot, QStringLiteral("第%1页共%2页").arg(page).arg(pages));
            allRows += text;
        }
        // every line once, in order
        qsizetype from = 0;
        for (int i = 0; i < 60; ++i) {
            const QString row = QStringLiteral("樟子松6.0") + QString::number(100 + i)
                                + QStringLiteral("100.10001200.00120.00");
            const qsizetype at = allRows.indexOf(row, from);
            QVERIFY2(at >= 0, qPrintable(row));
            from = at + row.size();
        }
    }

    void emptyTitleAndCompanyPrintNothing()
    {
        TallySheet sheet = sampleSheet();
        sheet.title.clear();
        sheet.company.clear();
        const QString path = write(sheet, QStringLiteral("blank.pdf"));
        const QString text = squeezed(pdfText(path));
        QVERIFY(text.startsWith(QStringLiteral("客户名称：王五")));
        QVERIFY(text.contains(QStringLiteral("制表单位：出单日期：")));
        // the title's place stays white
        const QImage page = pdfPage(path, 1, 60);
        QVERIFY(!page.isNull());
        QCOMPARE(darkPixels(page, 60, QRectF(30, 15, 150, 20)), 0);
    }

    void totalsAreTheGivenSumsNotTheRows()
    {
        // Lines not yet stored are in the editor's sums but not in the rows.
        TallySheet sheet = sampleSheet();
        sheet.lines = {logLine(24)};
        sheet.totalPieces = QStringLiteral("25");
        sheet.totalVolume = QStringLiteral("0.7066");
        sheet.totalValue = QStringLiteral("847.9");
        const QString text = squeezed(pdfText(write(sheet, QStringLiteral("totals.pdf"))));
        QCOMPARE(occurrences(text, QStringLiteral("樟子松6.0")), 1);
        QVERIFY2(text.contains(QStringLiteral("合计250.7066847.90")), qPrintable(text));
    }

    void cellTextStaysInsideItsCell()
    {
        TallySheet sheet = sampleSheet();
        sheet.lines = {logLine(24, QStringLiteral("非常长的进口俄罗斯樟子松原木"))};
        sheet.lines[0].length = QVariant();
        const QString path = write(sheet, QStringLiteral("clip.pdf"));
        const int dpi = 100;
        const QImage page = pdfPage(path, 1, dpi);
        QVERIFY(!page.isNull());
        // First row: paper 65..75 mm high; species cell 20..40 mm, the
        // (empty) length cell 40..60 mm.
        QVERIFY(darkPixels(page, dpi, QRectF(21, 66, 18, 8)) > 0);
        QCOMPARE(darkPixels(page, dpi, QRectF(41, 66, 18, 8)), 0);
        // the cell frame between them is drawn
        QVERIFY(darkPixels(page, dpi, QRectF(39.6, 66, 0.8, 8)) > 0);
    }

    void longTextShrinksThenWrapsInItsCell_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("title");
        // The cell's text as printed (blanks removed), the cell on paper in
        // millimetres, and the number of lines it takes there.
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QRectF>("cell");
        QTest::addColumn<int>("lines");

        // 18 characters at 15 px need about 71 mm; the cell is 63.8 mm wide:
        // set smaller, on one line.
        const QString farm = QStringLiteral("福建省南平市建阳区长青林场");
        QTest::newRow("customer shrinks")
            << farm << QStringLiteral("林海木材检尺码单") << QStringLiteral("客户名称：") + farm
            << QRectF(21, 37, 63.8, 6) << 1;
        // 72 characters do not fit the 150 mm title on one line even at
        // 9 px (about 63 do): two lines.
        const QString longTitle = QStringLiteral("福建省南平市建阳区长青林场木材加工厂").repeated(4);
        QTest::newRow("title wraps") << QStringLiteral("王五") << longTitle << longTitle
                                     << QRectF(30, 15, 150.1, 20.7) << 2;
    }

    void longTextShrinksThenWrapsInItsCell()
    {
        QFETCH(QString, customer);
        QFETCH(QString, title);
        QFETCH(QString, printed);
        QFETCH(QRectF, cell);
        QFETCH(int, lines);
        TallySheet sheet = sampleSheet();
        sheet.customer = customer;
        sheet.title = title;
        const QString path = write(sheet, QStringLiteral("long-text.pdf"));
        const QString inCell = pdfText(path, 1, cell);
        QCOMPARE(squeezed(inCell), printed);
        int textLines = 0;
        for (const QString &line : inCell.split(QLatin1Char('\n')))
            textLines += line.trimmed().isEmpty() ? 0 : 1;
        QCOMPARE(textLines, lines);
        // Nothing of it spills into the row beside or below the cell.
        const QString around = squeezed(pdfText(path, 1, QRectF(cell.right(), cell.top(), 25, cell.height())))
                               + squeezed(pdfText(path, 1, QRectF(cell.left(), cell.bottom(), cell.width(), 1.5)));
        QVERIFY2(!around.contains(printed.right(2)), qPrintable(around));
    }

    void unwritableTargetReportsAnError()
    {
        QString error;
        const QString path = m_dir.filePath(QStringLiteral("missing-folder/sheet.pdf"));
        QVERIFY(!writeTallySheetPdf(sampleSheet(), path, &error, preparedAt));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TallySheetPdfTest)
#include "test_tally_sheet_pdf.moc"
