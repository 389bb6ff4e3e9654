#pragma once

#include "RowSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tesvane::import {

// What a column of a packing list holds.
enum class Field { Length, Diameter, Pieces, Species, Declared, Bundle };
inline constexpr int fieldCount = 6;

// The name of a field in --columns (length, diameter, ...) and as the
// window shows it (长度, 径级, ...).
QString fieldKey(Field field);
QString fieldTitle(Field field);

// The units the sizes are given in. Feet and inches are converted as a
// scaler does: whole feet (rounded down), the nearest whole inch.
struct Units
{
    bool lengthInFeet = false;
    bool diameterInInches = false;
};

// --units m,cm or ft,in; none (and *error) for anything else.
std::optional<Units> parseUnits(const QString &text, QString *error);

// Units as a remembered mapping keeps them: "m,cm", "ft,in", and the mixed
// "ft,cm" and "m,in" that titles such as 长度(ft) beside 径(cm) give.
QString unitsText(const Units &units);
std::optional<Units> unitsFromText(const QString &text);

// Which column (0-based, -1 for none) holds each field, and the units.
struct ColumnMap
{
    std::array<int, fieldCount> columns{-1, -1, -1, -1, -1, -1};
    Units units;
    // Which column was taken where titles were ambiguous (two columns of
    // one title, a hidden column): told to the user, refused on the
    // command line unless --columns names the columns.
    QStringList notes;

    int column(Field field) const { return columns[size_t(field)]; }
    void setColumn(Field field, int column) { columns[size_t(field)] = column; }
    bool hasSizes() const { return column(Field::Length) >= 0 && column(Field::Diameter) >= 0; }
    // The field mapped to a column, if any.
    std::optional<Field> fieldOf(int column) const;
};

// Maps columns by their titles (ignoring case, blanks and a unit in
// brackets); a unit in a title (长度(ft), Diameter (in)) overrides the
// given units for its column. Titles nobody knows stay unmapped. Of two
// columns with one title the first visible one is taken, a hidden column
// only when no visible one has the title; notes say which.
ColumnMap mapByTitles(const QList<Cell> &titles, const Units &units,
                      const QList<int> &hidden = {});

// --columns length=C,diameter=D,...; none (and *error) for an unknown field
// or a text that is no column letter.
std::optional<ColumnMap> parseColumnsOption(const QString &text, const Units &units,
                                            QString *error);

// The titles of a row with blanks, case and a trailing unit in brackets
// taken off: the key under which a changed mapping is remembered.
QString titleKey(const QList<Cell> &titles);

} // namespace tesvane::import
