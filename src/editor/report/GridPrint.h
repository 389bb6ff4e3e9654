#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace tesvane::report {

// A table as a grid shows it, to be printed as it stands.
struct GridContent
{
    QString title;          // one line above the table
    QStringList headers;
    QList<int> widths;      // relative column widths, one per header
    QList<Qt::Alignment> alignments; // horizontal, one per header
    QList<QStringList> rows;
    QStringList footer;     // sums row; empty for none
};

// Prints the table on A4 with the title and the column titles on every page,
// the sums row once after the last row and the page count at the foot.
bool printGrid(QPagedPaintDevice *device, const GridContent &grid);

} // namespace tesvane::report
