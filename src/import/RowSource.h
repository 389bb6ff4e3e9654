#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace tesvane::import {

// One cell of a packing list as the file holds it. Numbers keep their text
// as read (a spreadsheet's stored value, not its display format); dates are
// told apart so a date typed into the length column is named as such.
struct Cell
{
    // Formula: a formula the file keeps no result of (text: the formula).
    enum class Kind { Empty, Text, Number, Date, Error, Formula };
    Kind kind = Kind::Empty;
    QString text;

    bool isEmpty() const { return kind == Kind::Empty || text.trimmed().isEmpty(); }
};

// One row of the sheet: its number as the spreadsheet shows it (1-based)
// and its cells from column A on.
struct SheetRow
{
    int number = 0;
    QList<Cell> cells;
    // What the reader found wrong with the row itself (its last character
    // cut off), named as the row's problem; empty when nothing.
    QString problem;

    bool isEmpty() const;
};

// Reads a sheet row by row without holding the file in memory.
class RowSource
{
public:
    virtual ~RowSource() = default;
    // The next row; false at the end of the sheet or on an error (then
    // error() is not empty).
    virtual bool next(SheetRow *row) = 0;
    QString error() const { return m_error; }
    // Ranges of merged cells (B2:B3), known once every row is read: only
    // the first cell of such a range holds the value.
    virtual QStringList mergedRanges() const { return {}; }
    // Columns (0-based) the sheet hides, known once the title row is read.
    virtual QList<int> hiddenColumns() const { return {}; }

protected:
    bool fail(const QString &message)
    {
        m_error = message;
        return false;
    }

private:
    QString m_error;
};

// No packing list is this wide: a row with a value further right is
// refused before it can fill the memory (or the window's preview).
inline constexpr int maxColumns = 1024;

struct SourceOptions
{
    QString sheetName; // xlsx and xls: this sheet instead of the first
    // An xlsx sheet or its shared strings inflating past this many bytes
    // are refused: a small file may unpack to gigabytes.
    qint64 maxUnpackedBytes = 200LL * 1024 * 1024;
    // The shared strings of an xlsx kept in memory, counted as the memory
    // each takes: a small file may hold tens of millions of tiny ones.
    qint64 maxSharedStringBytes = 128LL * 1024 * 1024;
};

// Opens a CSV, xlsx or xls file, told apart by its content (a renamed file
// is read for what it is). nullptr and *error for a file that is none of
// them or cannot be opened.
std::unique_ptr<RowSource> openRowSource(const QString &path, const SourceOptions &options,
                                         QString *error);

// The spreadsheet letter of a 0-based column (0 is A, 26 is AA) and back
// (-1 for a text that is no column letter).
QString columnLetter(int column);
int columnIndex(const QString &letters);

} // namespace tesvane::import
