#pragma once

#include "ColumnMap.h"
#include "RowSource.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tesvane::import {

// One checked row of a packing list: its sizes as the list gave them, and
// the national check sizes the tally holds (length in metres, diameter in
// whole centimetres) made from them.
struct ImportedRow
{
    int sheetRow = 0; // the row number the spreadsheet shows
    QString bundle;
    QString species;  // empty: the order's species; else the trader's name for it
    QString writtenSpecies; // the species as the file writes it
    double length = 0; // check length, m
    int diameter = 0;  // check diameter, cm
    rules::Size givenLength;
    rules::Size givenDiameter;
    qint64 pieces = 1;
    // The supplier's volume, in the list's declared unit (MBF already made
    // board feet).
    std::optional<double> declared;

    // Whether the check sizes differ from the sizes as given.
    bool classed() const;
};

// The longest and thickest log there is: a size beyond is a mistake in the
// list (a unit missing or wrong), never a log.
inline constexpr double longestLogMetres = 30;
inline constexpr double thickestLogCentimetres = 300;

struct ReadOptions
{
    SourceOptions source;
    Units units;
    // --columns: map by letters instead of by titles.
    std::optional<ColumnMap> columns;
    // A mapping chosen in the window for these titles.
    std::optional<ColumnMap> chosen;
    // --header-row: the title row's number as the spreadsheet shows it;
    // 0: found among the first titleSearchRows non-empty rows.
    int headerRow = 0;
    // The trader's own name for a species as the file writes it
    // (Douglas Fir -> 花旗松); names not in it stay as written.
    QHash<QString, QString> speciesNames;
    // Class metric sizes into national check sizes too (sizes converted
    // from other units always are).
    bool gbClasses = false;
};

// Gives each row the trader's name for the species its file writes.
void applySpeciesNames(QList<ImportedRow> *rows, const QHash<QString, QString> &names);

// --species-map "Douglas Fir=花旗松;Hemlock=铁杉" (the option may repeat);
// none (and *error) for a part without both names.
std::optional<QHash<QString, QString>> parseSpeciesMap(const QStringList &values, QString *error);

// How many non-empty rows are looked through for the title row.
inline constexpr int titleSearchRows = 20;

inline constexpr int maxListedSpecies = 200;

// Problems listed in full before the rest are only counted.
inline constexpr int listedProblems = 50;
// The listed problems a line each, then how many there were in all when
// that is more.
QStringList listedProblemLines(const QStringList &listed, int count);

struct PackingList
{
    QString error; // the file cannot be read at all
    int titleRow = 0; // 0: no title row (mapped by letters)
    QList<Cell> titles;
    ColumnMap map;
    QList<ImportedRow> rows; // the rows that passed every check
    // The unit of the declared volumes: from the title or --units, else
    // none (the supplier scale's unit).
    std::optional<rules::scales::VolumeUnit> declaredUnit() const { return map.units.declared; }
    QStringList problems;    // "第 N 行（列 X）：reason", the first listedProblems
    int problemCount = 0;
    QList<int> badRows;      // sheet row numbers with a problem
    int emptyRows = 0;
    // The species names as the file writes them, in the order first met
    // (at most maxListedSpecies): what the window offers to rename.
    QStringList fileSpecies;
    QString note; // a hint that explains the problems (merged cells)

    bool ok() const { return error.isEmpty() && problemCount == 0; }
    // The listed problems, one a line, and how many there are in all.
    QString problemText() const;
};

// Reads and checks every row. progress (when set) is called every few
// thousand rows with the rows read so far and may cancel by returning false.
PackingList readPackingList(const QString &path, const ReadOptions &options,
                            const std::function<bool(int)> &progress = {});

// The title row, the mapping and the first rows as the file holds them,
// reading no further than that.
struct Preview
{
    QString error;
    int titleRow = 0;
    QList<Cell> titles;
    ColumnMap map;
    QList<SheetRow> rows;
};
Preview readPreview(const QString &path, const ReadOptions &options, int maxRows);

} // namespace tesvane::import
