#pragma once

#include "PackingList.h"
#include "TallyGrouping.h"
#include "editor/OrderWriter.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace tesvane::import {

// The header fields of an imported order.
struct ImportHeader
{
    QString customer;
    QString handler;
    QString species; // empty: the species with the most pieces
    QDate date;
    QString supplierScale; // the supplier's scale name, kept with the rows
    std::optional<QString> price; // none: smart price lookup, or 0
};

// The unit price source of an import: the given price; else, when smart
// price mode is on, the common price of the sizes (单价表); else 0. None
// (and *error) when the system record cannot be read.
std::optional<PriceOf> priceSource(QSqlDatabase db, const std::optional<QString> &price,
                                   QString *error);

// Whether a list already stored as another order may be stored again. The
// question is asked before the save, but another window or program may
// store the same list meanwhile: the save asks again, in its transaction.
enum class SameListAgain { Refused, Allowed };

// The write that stores the packing rows with the order's first save, each
// with the species and check sizes of the tally line it went into and its
// sizes as given, and the note of the file and the rows left out (leftOut,
// chosen in the window). The declared volumes are in `declaredUnit`, else in
// the supplier scale's unit; the unit is stored with them. Refused: the
// save fails, storing nothing, when the same rows are stored already.
editor::OrderWriter::FirstSaveWrite packingRowsWrite(
    QList<ImportedRow> rows, QString headerSpecies, QString supplierScale, QString filePath,
    int leftOut = 0, std::optional<rules::scales::VolumeUnit> declaredUnit = std::nullopt,
    SameListAgain again = SameListAgain::Allowed);

// Saves the grouped lines as a new log order with its packing rows, all in
// one transaction (as the editor's save): the result carries the number.
editor::SaveResult saveImportedOrder(QSqlDatabase db, const ImportHeader &header,
                                     const QString &filePath, const QList<ImportedRow> &rows,
                                     const TallyGrouping &grouping,
                                     std::optional<rules::scales::VolumeUnit> declaredUnit = std::nullopt,
                                     SameListAgain again = SameListAgain::Allowed);

} // namespace tesvane::import
