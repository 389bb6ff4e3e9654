#include "BandedReport.h"

#include "ui/Fonts.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>

#include <algorithm>

namespace tesvane::report {

namespace {

constexpr double thinLineMm = 0.2;
constexpr double templateDpi = 96.0;
// The smallest size a text is set at to fit its cell, pixels at 96 dpi;
// below it a text wraps instead.
constexpr int smallestFontPixels = 9;

double pixels(double mm, double dpi)
{
    return mm * dpi / 25.4;
}

// The fallback family is installed everywhere we run and carries every
// Chinese glyph; Qt's PDF writer keeps its text searchable and copyable.
QFont memoFont(const Memo &memo, const QString &installedFamily, double dpi)
{
    return ui::font(installedFamily, qMax(1, qRound(memo.fontPixels * dpi / templateDpi)), memo.bold);
}

bool textFits(const QFont &font, QPaintDevice *device, const QRectF &room, int flags,
              const QString &text)
{
    const QFontMetricsF metrics(font, device);
    // Tolerance for rounding: a text that fits exactly must not shrink.
    constexpr double slack = 0.5;
    if (!text.contains(QLatin1Char('\n')))
        return metrics.horizontalAdvance(text) <= room.width() + slack
               && metrics.height() <= room.height() + slack;
    const QRectF needed = metrics.boundingRect(room, flags, text);
    return needed.width() <= room.width() + slack && needed.height() <= room.height() + slack;
}

} // namespace

const Band *ReportTemplate::band(BandKind kind) const
{
    for (const Band &b : bands) {
        if (b.kind == kind)
            return &b;
    }
    return nullptr;
}

BandedReport::BandedReport(ReportTemplate reportTemplate, ReportData data, QDateTime preparedAt)
    : m_template(std::move(reportTemplate)), m_data(std::move(data)), m_preparedAt(preparedAt)
{
    readFormats();
    layout();
}

void BandedReport::readFormats()
{
    for (const Band &band : std::as_const(m_template.bands)) {
        for (const Memo &memo : band.memos)
            m_formats.insert(&memo, parseDisplayFormat(memo.displayFormat));
    }
}

NumberFormat BandedReport::formatOf(const Memo &memo) const
{
    // A memo of another copy of the template is read on the spot.
    const auto known = m_formats.constFind(&memo);
    return known != m_formats.cend() ? *known : parseDisplayFormat(memo.displayFormat);
}

const QFont &BandedReport::fontOf(const Memo &memo, double dpi) const
{
    if (dpi != m_fontDpi) {
        m_fonts.clear();
        m_fontDpi = dpi;
    }
    auto font = m_fonts.find(&memo);
    if (font == m_fonts.end()) {
        // Each family is looked up once, when it is first painted: laying
        // out needs no font database.
        auto family = m_families.find(memo.fontFamily);
        if (family == m_families.end())
            family = m_families.insert(memo.fontFamily, ui::installedFamilyOr(memo.fontFamily));
        font = m_fonts.insert(&memo, memoFont(memo, *family, dpi));
    }
    return *font;
}

void BandedReport::layout()
{
    const QSizeF paper = QPageSize(m_template.page.paper).size(QPageSize::Millimeter);
    const double paperHeight = m_template.page.landscape ? paper.width() : paper.height();
    const QMarginsF &margins = m_template.page.margins;
    const double printableHeight = paperHeight - margins.top() - margins.bottom();

    const Band *header = m_template.band(BandKind::PageHeader);
    const Band *data = m_template.band(BandKind::MasterData);
    const Band *summary = m_template.band(BandKind::ReportSummary);
    const Band *footer = m_template.band(BandKind::PageFooter);
    const double bodyBottom = printableHeight - (footer ? footer->height : 0);

    QList<BandPlacement> page;
    double y = 0;
    auto startPage = [&] {
        page.clear();
        y = 0;
        if (header) {
            page.append({header, 0, -1});
            y = header->height;
        }
    };
    auto finishPage = [&] {
        if (footer)
            page.append({footer, bodyBottom, -1});
        m_pages.append(page);
    };
    // A band that does not fit moves to a new page, unless the page holds
    // nothing but its header (a band taller than a page is cut instead of
    // making pages forever).
    auto place = [&](const Band *band, int row) {
        const bool pageEmpty = y <= (header ? header->height : 0);
        if (y + band->height > bodyBottom + 1e-6 && !pageEmpty) {
            finishPage();
            startPage();
        }
        page.append({band, y, row});
        y += band->height;
    };

    startPage();
    if (data) {
        for (int row = 0; row < m_data.rowCount; ++row)
            place(data, row);
    }
    if (summary) {
        // The totals never stand alone on a last page: when they do not fit
        // under the rows, the last rows go over with them (the page before
        // keeps at least one).
        constexpr int rowsWithSummary = 2;
        const bool fits = y + summary->height <= bodyBottom + 1e-6;
        if (!fits && data) {
            QList<int> moved;
            while (moved.size() < rowsWithSummary && page.size() > 1 && page.last().band == data) {
                const int dataOnPage = int(std::count_if(page.cbegin(), page.cend(), [data](const BandPlacement &p) {
                    return p.band == data;
                }));
                if (dataOnPage <= 1)
                    break;
                moved.prepend(page.last().row);
                page.removeLast();
            }
            if (!moved.isEmpty()) {
                finishPage();
                startPage();
                for (const int row : std::as_const(moved))
                    place(data, row);
            }
        }
        place(summary, -1);
    }
    finishPage();
}

QString BandedReport::memoText(const Memo &memo, int row, int page) const
{
    if (!memo.field.isEmpty()) {
        const QVariant value = (row >= 0 && m_data.field) ? m_data.field(row, memo.field) : QVariant();
        return displayText(value, formatOf(memo));
    }
    static const QRegularExpression bracketed(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    QString result;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = bracketed.globalMatch(memo.text);
    bool onlyOneName = false;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += memo.text.mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        onlyOneName = match.capturedStart() == 0 && match.capturedEnd() == memo.text.size();
        const QString name = match.captured(1);
        QString value;
        if (name == QLatin1String("date"))
            value = m_preparedAt.date().toString(QStringLiteral("yyyy-MM-dd"));
        else if (name == QLatin1String("time"))
            value = m_preparedAt.time().toString(QStringLiteral("HH:mm:ss"));
        else if (name == QLatin1String("Page#"))
            value = QString::number(page + 1);
        else if (name == QLatin1String("TotalPages#"))
            value = QString::number(pageCount());
        else if (m_data.variable)
            m_data.variable(name, &value);
        result += value;
    }
    result += memo.text.mid(last);
    // A display format applies to a memo that holds just one value.
    if (onlyOneName && !memo.displayFormat.isEmpty())
        return displayText(result, formatOf(memo));
    return result;
}

void BandedReport::paintMemo(QPainter &painter, const Memo &memo, QPointF bandOrigin, int row,
                             int page) const
{
    const double dpiX = painter.device()->logicalDpiX();
    const double dpiY = painter.device()->logicalDpiY();
    const QRectF cell(bandOrigin.x() + pixels(memo.left, dpiX),
                      bandOrigin.y() + pixels(memo.top, dpiY), pixels(memo.width, dpiX),
                      pixels(memo.height, dpiY));

    QPen pen(Qt::black);
    pen.setWidthF(pixels(thinLineMm, dpiX));
    painter.setPen(pen);
    if (memo.frame == Frame::All)
        painter.drawRect(cell);
    else if (memo.frame == Frame::BottomOnly)
        painter.drawLine(cell.bottomLeft(), cell.bottomRight());

    QString text = memoText(memo, row, page);
    if (text.isEmpty())
        return;
    const QRectF inner = cell.adjusted(memo.gapX * dpiX / templateDpi, memo.gapY * dpiY / templateDpi,
                                       -memo.gapX * dpiX / templateDpi,
                                       -memo.gapY * dpiY / templateDpi);
    // A text too long for its cell is set smaller, down to the smallest
    // size, and then wrapped within the cell: printed whole, never cut.
    QFont font = fontOf(memo, dpiY);
    int flags = int(memo.alignment);
    if (memo.wrapWords && !textFits(font, painter.device(), inner, flags, text))
        text.replace(QLatin1Char(' '), QLatin1Char('\n'));
    if (!textFits(font, painter.device(), inner, flags, text)) {
        bool fits = false;
        for (int size = memo.fontPixels - 1; size >= smallestFontPixels && !fits; --size) {
            font.setPixelSize(qMax(1, qRound(size * dpiY / templateDpi)));
            fits = textFits(font, painter.device(), inner, flags, text);
        }
        if (!fits)
            flags |= Qt::TextWordWrap | Qt::TextWrapAnywhere;
    }
    painter.save();
    // drawText neither clips nor elides: nothing may reach a neighbour.
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.setFont(font);
    painter.drawText(inner, flags, text);
    painter.restore();
}

void BandedReport::paintPage(QPainter &painter, int page, QPointF paperCorner) const
{
    if (page < 0 || page >= pageCount())
        return;
    const double dpiX = painter.device()->logicalDpiX();
    const double dpiY = painter.device()->logicalDpiY();
    const QMarginsF &margins = m_template.page.margins;
    for (const BandPlacement &placement : m_pages[page]) {
        const QPointF origin(paperCorner.x() + pixels(margins.left(), dpiX),
                             paperCorner.y() + pixels(margins.top() + placement.top, dpiY));
        for (const Memo &memo : placement.band->memos)
            paintMemo(painter, memo, origin, placement.row, page);
    }
}

bool BandedReport::print(QPagedPaintDevice *device) const
{
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // The painter's origin is the corner of the paint rectangle, which lies
    // inside the paper by the device's own margins (none in full-page mode).
    const int resolution = device->logicalDpiX();
    const QRect paintRect = device->pageLayout().paintRectPixels(resolution);
    const QPointF paperCorner(-paintRect.left(), -paintRect.top());
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0 && !device->newPage())
            return false;
        paintPage(painter, page, paperCorner);
    }
    return painter.end();
}

} // namespace tesvane::report
