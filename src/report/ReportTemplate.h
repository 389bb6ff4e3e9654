#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <Qt>

// A banded report template as data: a page, its bands and, in each band, the
// memos (text cells) at their places. Places and sizes are millimetres; font
// sizes and inner margins are pixels at 96 dpi, as the templates were drawn.
namespace tesvane::report {

enum class Frame {
    None,
    All,        // a thin line on all four sides
    BottomOnly, // a line to sign on
};

struct Memo
{
    QString name;
    // Printed text; [name] parts are answered when the report is prepared.
    // Empty when the memo prints a data field.
    QString text;
    QString field; // data field of the current row (data bands only)
    double left = 0;   // from the left edge of the printable area
    double top = 0;    // from the top of the band
    double width = 0;
    double height = 0;
    QString fontFamily = QStringLiteral("微软雅黑");
    int fontPixels = 15;
    bool bold = false;
    Frame frame = Frame::None;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    double gapX = 2; // inner margin, pixels at 96 dpi
    double gapY = 1;
    QString displayFormat; // printf-style "%2.1f"; empty prints as given
    // A text too long for one line puts each of its blank-separated parts
    // on a line of its own, at its own size, before it is set any smaller
    // (a number and its unit stay whole, never broken inside a word).
    bool wrapWords = false;
};

// A memo with its text, place, frame and alignment, in the default family
// at the given size.
inline Memo placedMemo(const QString &name, const QString &text, double left, double top,
                       double width, double height, Frame frame, Qt::Alignment alignment,
                       int fontPixels = 15, bool bold = false)
{
    Memo memo;
    memo.fontPixels = fontPixels;
    memo.bold = bold;
    memo.name = name;
    memo.text = text;
    memo.left = left;
    memo.top = top;
    memo.width = width;
    memo.height = height;
    memo.frame = frame;
    memo.alignment = alignment;
    return memo;
}

enum class BandKind {
    PageHeader,    // top of every page
    MasterData,    // once per data row
    ReportSummary, // once, after the last row
    PageFooter,    // foot of every page
};

struct Band
{
    QString name;
    BandKind kind = BandKind::MasterData;
    double height = 0;
    QList<Memo> memos;
};

struct PageSetup
{
    QString name;
    QPageSize::PageSizeId paper = QPageSize::A4;
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10}; // millimetres
};

struct ReportTemplate
{
    QString name;
    PageSetup page;
    QList<Band> bands;

    const Band *band(BandKind kind) const;
};

} // namespace tesvane::report
