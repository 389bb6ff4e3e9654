// The printed tally sheet written as PDF, against plain QPainter drawing of
// the same texts in the same cells.
#include "Workloads.h"

#include "data/Sql.h"
#include "report/BandedReport.h"
#include "report/StoredSheet.h"
#include "report/TallySheetPrint.h"
#include "report/TallySheetTemplate.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

namespace tesvane::bench {

namespace {

using report::Band;
using report::BandKind;
using report::Memo;

const QString selectSheetLines = QStringLiteral(
    "SELECT [材种], [长], [径], [高], [根], [材积], [单价], [价值] FROM [详单表] "
    "WHERE [订单编号] = ? ORDER BY [ID]");
const QDateTime preparedAt(QDate(2026, 12, 13), QTime(9, 30));
constexpr double dpi = 1200;

double px(double mm) { return mm * dpi / 25.4; }

// What the export command runs: the stored order read and its sheet written.
QString exportSheet(const BenchContext &ctx, const QString &number, const QString &path)
{
    bool notFound = false;
    QString error;
    const auto sheet = report::loadStoredSheet(ctx.db, number, &notFound, &error);
    if (!sheet)
        return notFound ? QStringLiteral("sheet: no order %1").arg(number) : error;
    if (!report::writeTallySheetPdf(*sheet, path, &error, preparedAt))
        return error;
    return {};
}

// The texts of the bands that print no data row, per page, made before the
// baseline runs: the baseline only draws them.
struct FixedTexts
{
    QList<QHash<const Memo *, QString>> pages;
    int pageCount = 0;
};

FixedTexts fixedTexts(const BenchContext &ctx, const QString &number)
{
    FixedTexts texts;
    bool notFound = false;
    QString error;
    const auto sheet = report::loadStoredSheet(ctx.db, number, &notFound, &error);
    if (!sheet)
        return texts;
    const report::BandedReport layout(report::tallySheetTemplate(), report::reportData(*sheet), preparedAt);
    texts.pageCount = layout.pageCount();
    for (int page = 0; page < layout.pageCount(); ++page) {
        QHash<const Memo *, QString> onPage;
        for (const Band &band : report::tallySheetTemplate().bands) {
            if (band.kind == BandKind::MasterData)
                continue;
            for (const Memo &memo : band.memos)
                onPage.insert(&memo, layout.memoText(memo, -1, page));
        }
        texts.pages.append(onPage);
    }
    return texts;
}

// Plain drawing: one font per memo made once, every cell's frame and text
// drawn where the template puts it, numbers formatted by printf.
QString drawSheet(const BenchContext &ctx, const QString &number, const FixedTexts &fixed,
                  const QString &path)
{
    sqlite::Statement select(*ctx.raw, data::sql(ctx.db, selectSheetLines));
    if (!select.ok())
        return select.error();
    select.bind(1, number);

    const report::ReportTemplate &sheet = report::tallySheetTemplate();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QPdfWriter writer(&file);
    writer.setResolution(int(dpi));
    writer.setPageLayout(QPageLayout(QPageSize(sheet.page.paper), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("sheet baseline: no painter");

    QHash<const Memo *, QFont> fonts;
    for (const Band &band : sheet.bands) {
        for (const Memo &memo : band.memos) {
            QFont font;
            font.setFamilies({memo.fontFamily, QStringLiteral("WenQuanYi Micro Hei")});
            font.setPixelSize(qRound(memo.fontPixels * dpi / 96));
            font.setBold(memo.bold);
            fonts.insert(&memo, font);
        }
    }
    QPen pen(Qt::black);
    pen.setWidthF(px(0.2));
    painter.setPen(pen);
    auto draw = [&](const Memo &memo, double bandTop, const QString &text) {
        const QRectF cell(px(sheet.page.margins.left() + memo.left),
                          px(sheet.page.margins.top() + bandTop + memo.top), px(memo.width), px(memo.height));
        if (memo.frame == report::Frame::All)
            painter.drawRect(cell);
        else if (memo.frame == report::Frame::BottomOnly)
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        if (text.isEmpty())
            return;
        const double gapX = memo.gapX * dpi / 96;
        const double gapY = memo.gapY * dpi / 96;
        painter.setFont(fonts.value(&memo));
        painter.drawText(cell.adjusted(gapX, gapY, -gapX, -gapY), int(memo.alignment), text);
    };
    const Band *header = sheet.band(BandKind::PageHeader);
    const Band *data = sheet.band(BandKind::MasterData);
    const Band *summary = sheet.band(BandKind::ReportSummary);
    const Band *footer = sheet.band(BandKind::PageFooter);
    const double bodyBottom = 297 - 20 - footer->height;
    auto fixedBand = [&](const Band *band, double top, int page) {
        for (const Memo &memo : band->memos)
            draw(memo, top, fixed.pages.value(page).value(&memo));
    };

    int page = 0;
    double y = header->height;
    fixedBand(header, 0, page);
    char buffer[64];
    auto number4 = [&](int column, const char *format) {
        if (select.isNull(column))
            return QString();
        std::snprintf(buffer, sizeof buffer, format, select.real(column));
        return QString::fromLatin1(buffer);
    };
    auto whole = [&](int column) {
        return select.isNull(column) ? QString() : QString::number(select.integer(column));
    };
    while (select.step() == SQLITE_ROW) {
        if (y + data->height > bodyBottom + 1e-6) {
            fixedBand(footer, bodyBottom, page);
            writer.newPage();
            ++page;
            fixedBand(header, 0, page);
            y = header->height;
        }
        const QString cells[] = {QString::fromUtf8(select.text(0)), number4(1, "%.1f"), whole(2),
                                 whole(3), whole(4), number4(5, "%.4f"), number4(6, "%.2f"),
                                 number4(7, "%.2f")};
        for (int i = 0; i < data->memos.size(); ++i)
            draw(data->memos[i], y, cells[i]);
        y += data->height;
    }
    if (y + summary->height > bodyBottom + 1e-6) {
        fixedBand(footer, bodyBottom, page);
        writer.newPage();
        ++page;
        fixedBand(header, 0, page);
        y = header->height;
    }
    fixedBand(summary, y, page);
    fixedBand(footer, bodyBottom, page);
    if (!painter.end())
        return QStringLiteral("sheet baseline: painting failed");
    if (page + 1 != fixed.pageCount)
        return QStringLiteral("sheet: the program makes %1 pages, the baseline %2")
            .arg(fixed.pageCount).arg(page + 1);
    return {};
}

} // namespace

PairTiming sheet1000(BenchContext &ctx)
{
    const FixedTexts fixed = fixedTexts(ctx, ctx.facts.order1000);
    Step program;
    program.body = [&] {
        return exportSheet(ctx, ctx.facts.order1000, ctx.scratchDir + QStringLiteral("/sheet-program.pdf"));
    };
    Step baseline;
    baseline.body = [&] {
        return drawSheet(ctx, ctx.facts.order1000, fixed, ctx.scratchDir + QStringLiteral("/sheet-baseline.pdf"));
    };
    return timePair(ctx.runs, program, baseline);
}

// The program against itself: twice the lines should take about twice the time.
PairTiming sheetGrowth(BenchContext &ctx)
{
    Step sheet1000;
    sheet1000.body = [&] {
        return exportSheet(ctx, ctx.facts.order1000, ctx.scratchDir + QStringLiteral("/sheet-1000.pdf"));
    };
    Step sheet500;
    sheet500.body = [&] {
        return exportSheet(ctx, ctx.facts.order500, ctx.scratchDir + QStringLiteral("/sheet-500.pdf"));
    };
    return timePair(ctx.runs, sheet1000, sheet500);
}

} // namespace tesvane::bench
