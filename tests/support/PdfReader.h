#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

// Reads PDFs back with poppler's command-line tools.
namespace tesvane::test {

// The text of a PDF (or of one page, 1-based), or of the part of a page
// inside `cropMm` (millimetres from the paper's top left corner). Failing
// tools give an empty text and a warning.
QString pdfText(const QString &path, int page = 0, const QRectF &cropMm = {});

// The same text with every blank and line break removed: pdftotext drops
// the blanks between Chinese characters, so texts compare without blanks.
QString squeezed(const QString &text);

// One word as poppler places it on a page: its text and its box in
// millimetres from the paper's top left corner.
struct PdfWord
{
    QString text;
    QRectF mm;
};
// Every word of one page (1-based), in poppler's reading order; empty and a
// warning when the tool fails.
QList<PdfWord> pdfWords(const QString &path, int page);

// The number of pages of a PDF, or -1.
int pdfPageCount(const QString &path);

// One page rendered at the given resolution (grey levels), or a null image.
QImage pdfPage(const QString &path, int page, int dpi);

// The number of places a text occurs in another.
int occurrences(const QString &haystack, const QString &needle);

} // namespace tesvane::test
