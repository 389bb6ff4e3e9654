#pragma once

#include "RowSource.h"
#include "rules/SizeUnits.h"
#include "rules/scales/Scale.h"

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

// The units the sizes and the declared volumes are given in. Sizes are
// kept as given; a scale in other units converts them (rules/SizeUnits).
struct Units
{
    rules::SizeUnit length = rules::SizeUnit::Metre;
    rules::SizeUnit diameter = rules::SizeUnit::Centimetre;
    // None: the supplier scale's own unit.
    std::optional<rules::scales::VolumeUnit> declared;
    // MBF: the declared figures are thousands of board feet.
    bool declaredInThousands = false;

    bool operator==(const Units &) const = default;
};

// --units LENGTH,DIAMETER[,VOLUME]: m, cm, mm, ft, in (also 米, 厘米, 毫米,
// 英尺, 英寸) and m3, bf, mbf, 10bf, hoppus-ft3; none (and *error) for
// anything else.
std::optional<Units> parseUnits(const QString &text, QString *error);

// Units as a remembered mapping keeps them and --units takes them:
// "m,cm", "ft,in", "cm,mm,bf", ...
QString unitsText(const Units &units);
std::optional<Units> unitsFromText(const QString &text);

// The size unit a title's unit text names (ft, 英尺, 厘米, ...), and the
// volume unit (m³, CBM, BF, MBF, 板英尺, Hoppus ft³, ...).
std::optional<rules::SizeUnit> sizeUnitOfTitle(const QString &unit);
struct DeclaredUnit
{
    rules::scales::VolumeUnit unit;
    bool thousands = false;
};
std::optional<DeclaredUnit> volumeUnitOfTitle(const QString &unit);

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
// brackets); a unit in a title (长度(ft), 径(mm), 材积(BF)) overrides the
// given units for its column. Titles nobody knows stay unmapped. Of two
// columns with one title the first visible one is taken, a hidden column
// only when no visible one has the title; notes say which.
ColumnMap mapByTitles(const QList<Cell> &titles, const Units &units,
                      const QList<int> &hidden = {});

// The units the titles of the mapped columns name, over `map`'s own: a
// list's own titles always say what its numbers are.
void applyTitleUnits(ColumnMap *map, const QList<Cell> &titles);

// --columns length=C,diameter=D,...; none (and *error) for an unknown field
// or a text that is no column letter.
std::optional<ColumnMap> parseColumnsOption(const QString &text, const Units &units,
                                            QString *error);

// The titles of a row with blanks and case taken off, units kept: the key
// under which a changed mapping is remembered, so that a mapping made for
// 长度(m) never reads a 长度(ft) file.
QString titleKey(const QList<Cell> &titles);

} // namespace tesvane::import
