#pragma once

#include "ReceivingCheck.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace tesvane::receiving {

// The packing list kept with an imported order: its rows, the scale they
// name and the unit of their figures. The one place declared rows are read.
// An order without rows gives an empty list.
QString loadDeclaredList(const QSqlDatabase &db, const QString &orderNumber, DeclaredList *list);

// Why a stored check could not be made.
enum class LoadFailure {
    None,
    NotFound,        // no order has the number (the list or a tally)
    NoDeclaredRows,  // the order was not imported from a packing list
    NotALogTally,    // a tally is sawn timber
    Database,        // a query failed
};

// The check of an imported order's packing list against the lines of the
// given tallies, or of the tallies recorded as checking it when none are
// given. No value, the failure and a message otherwise.
std::optional<ReceivingCheck> loadReceivingCheck(const QSqlDatabase &db, const QString &packingOrder,
                                                 const std::optional<QStringList> &tallies,
                                                 LoadFailure *failure, QString *error);

// The packing-list order a check opened on an order is about: the order
// itself when it was imported with a packing list, else the list it is
// recorded as checking; empty when neither.
QString packingOrderFor(const QSqlDatabase &db, const QString &orderNumber, QString *packingOrder);

} // namespace tesvane::receiving
