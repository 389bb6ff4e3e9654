#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

// Writes the table as a PDF file on A4 with the title and the column titles
// on every page, the sums row once after the last row and the page count at
// the foot. Whole or not at all, as writeReportPdf; false and a message in
// *error when it could not be written.
bool writeGridPdf(const GridContent &grid, const QString &path, QString *error);

} // namespace tesvane::report
