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
    QList<editor::LineTexts> lines;
    // Per line, the packing rows it was made of (indexes into the rows).
    QList<QList<int>> rowsOfLine;
    QString species;       // the header's: the given one, else the one with the most pieces
    QStringList problems;  // rows whose size the rule refuses
    int problemCount = 0;
    QString error;         // a price that could not be had

    // Sums as the order will store them, and the declared ones.
    data::LineSums sums;
    qint64 rowCount = 0;
    double declared = 0;
    bool hasDeclared = false;

    bool ok() const { return error.isEmpty() && problemCount == 0; }
    // The listed problems, one a line, and how many there are in all.
    QString problemText() const;
    // (GB − declared) ÷ declared in percent; none without declared volumes.
    std::optional<double> gainPercent() const;
};

// Rows without a species take defaultSpecies, and so does the header when
// it is given; otherwise the header takes the species with the most pieces.
TallyGrouping groupRows(const QList<ImportedRow> &rows, const QString &defaultSpecies,
                        const PriceOf &priceOf);

// The length as a tally line holds it (3.8, 4, 3.66).
QString lengthText(double length);

} // namespace tesvane::import
