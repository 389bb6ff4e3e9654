#pragma once

#include "PackingList.h"
#include "data/LineSums.h"
#include "editor/TallyLine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tesvane::import {

// The unit price of a tally line's sizes: a price text, or none and
// *error when it cannot be had.
using PriceOf = std::function<std::optional<QString>(const QString &length,
                                                      const QString &diameter, QString *error)>;

// A packing list made into tally lines by the log rule: rows of the same
// species, length and diameter become one line with their pieces summed,
// sorted by species (in the order they first appear), length and diameter.
struct TallyGrouping
{
    // The lines as numbers, as the order stores them (check sizes).
    QList<editor::TallyLine> lines;
    // Per line, the packing rows it was made of (indexes into the rows).
    QList<QList<int>> rowsOfLine;
    QString species;       // the header's: the given one, else the one with the most pieces
    QStringList problems;  // rows whose size the rule refuses
    int problemCount = 0;
    QString error;         // a price that could not be had

    // Sums as the order will store them, and the declared ones (in the
    // list's declared unit).
    data::LineSums sums;
    qint64 rowCount = 0;
    double declared = 0;
    bool hasDeclared = false;

    bool ok() const { return error.isEmpty() && problemCount == 0; }
    // The listed problems, one a line, and how many there are in all.
    QString problemText() const;
};

// The declared volumes beside a volume of the same logs in the same unit:
// the national volume when they are m³, else the supplier scale's own
// volume of the rows' sizes as given; a gain only between those.
struct DeclaredCheck
{
    rules::scales::VolumeUnit unit = rules::scales::VolumeUnit::CubicMetre;
    double declared = 0;
    QString oursTitle;           // 国标, or the supplier scale's title
    std::optional<double> ours;  // none: no volume in that unit to set beside
    std::optional<double> gain;  // (ours − declared) ÷ declared, %
    int refusedRows = 0;         // rows the supplier scale refuses
};
std::optional<DeclaredCheck> checkDeclared(const TallyGrouping &grouping,
                                           const QList<ImportedRow> &rows,
                                           std::optional<rules::scales::VolumeUnit> declaredUnit,
                                           const QString &supplierScale);

// Rows without a species take defaultSpecies, and so does the header when
// it is given; otherwise the header takes the species with the most pieces.
TallyGrouping groupRows(const QList<ImportedRow> &rows, const QString &defaultSpecies,
                        const PriceOf &priceOf);

// The length as a tally line holds it (3.8, 4, 3.66).
QString lengthText(double length);

} // namespace tesvane::import
