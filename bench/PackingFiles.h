#pragma once

#include <QString>

namespace tesvane::bench {

// Packing lists the import workloads open, written into the scratch folder
// (not timed). Each returns an error text, empty when the file is written.

// As a spreadsheet writer makes it (libxlsxwriter): titles, then rows of
// bundle, species, length, diameter, pieces and declared volume.
QString writePackingList(const QString &path, int rows);

// The same columns as CSV text (UTF-8).
QString writePackingCsv(const QString &path, int rows);

// The same rows as an xls (Excel 97) made from such a CSV by LibreOffice
// (soffice, headless, its profile in profileDir); *missing when there is no
// soffice to run, with an empty error.
QString writePackingXls(const QString &path, int rows, const QString &profileDir, bool *missing);

// A CSV whose title row has this many columns, then one row.
QString writeWideTitleCsv(const QString &path, int columns);

// An xlsx of one packing row whose shared strings table holds this many
// empty strings: a few hundred kilobytes packed (minizip).
QString writeSharedStringsXlsx(const QString &path, int strings);

} // namespace tesvane::bench
