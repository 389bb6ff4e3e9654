#pragma once

#include "DisplayFormat.h"
#include "ReportTemplate.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace tesvane::report {

// What a report prints: rows of named fields, and the answers to the
// bracketed names of its memos.
struct ReportData
{
    int rowCount = 0;
    std::function<QVariant(int row, const QString &field)> field;
    // Sets *value and returns true for a name it knows; an unknown name
    // prints nothing.
    std::function<bool(const QString &name, QString *value)> variable;
};

// One band placed on a page, in millimetres from the top of the printable
// area.
struct BandPlacement
{
    const Band *band = nullptr;
    double top = 0;
    int row = -1; // data row of a MasterData band
};

// Lays out and paints a banded report: the page header at the top of every
// page, one data band per row while it fits above the page footer, the
// summary once after the last row (on a new page when it does not fit), the
// page footer at the foot of every page. [date], [time], [Page#] and
// [TotalPages#] are the renderer's own; other bracketed names go to the
// data's variable handler.
class BandedReport
{
public:
    BandedReport(ReportTemplate reportTemplate, ReportData data,
                 QDateTime preparedAt = QDateTime::currentDateTime());
    // What is read once per template is keyed by the memos' places.
    BandedReport(const BandedReport &) = delete;
    BandedReport &operator=(const BandedReport &) = delete;

    // First pass: the bands of every page.
    const QList<QList<BandPlacement>> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }

    // The text a memo prints on a page (page is 0-based).
    QString memoText(const Memo &memo, int row, int page) const;

    // Second pass: paints every page onto the device, starting a new page
    // between them. The device's page layout decides where the paper's
    // corner is; places are taken from the corner plus the template's
    // margins. False when the painter could not start (no file, no printer).
    bool print(QPagedPaintDevice *device) const;

    // Paints one page with the painter's origin at the paper's top left
    // corner (device pixels).
    void paintPage(QPainter &painter, int page, QPointF paperCorner) const;

private:
    void layout();
    void readFormats();
    NumberFormat formatOf(const Memo &memo) const;
    const QFont &fontOf(const Memo &memo, double dpi) const;
    void paintMemo(QPainter &painter, const Memo &memo, QPointF bandOrigin, int row,
                   int page) const;

    ReportTemplate m_template;
    ReportData m_data;
    QDateTime m_preparedAt;
    QList<QList<BandPlacement>> m_pages;
    // Read once per template: asking the font database or parsing a format
    // for every printed cell made a long sheet many times slower.
    QHash<const Memo *, NumberFormat> m_formats;
    mutable QHash<QString, QString> m_families; // requested family -> installed one
    // The fonts of the memos at the resolution last painted at.
    mutable QHash<const Memo *, QFont> m_fonts;
    mutable double m_fontDpi = 0;
};

} // namespace tesvane::report
