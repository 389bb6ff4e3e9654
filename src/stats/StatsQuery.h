#pragma once

#include "StatsFilter.h"
#include "data/StatsReads.h"
#include "rules/Fixed4.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tesvane::stats {

// The figures of one group (or of all lines together), the groups, and one
// order as a group's order list and the customer statement show it: the
// data layer's reads (data/StatsReads.h).
using Figures = data::StatsFigures;
using GroupRow = data::StatsGroupRow;
using StatsResult = data::StatsRows;
using OrderRow = data::StatsOrder;
using data::codePointLess;

// Runs the statistics of the filter over the stored lines joined to their
// order headers. Sums are exact, as the editor's footers. Returns an empty
// text on success, else the engine's message. Safe to call on any thread
// with a connection that belongs to that thread.
QString runStatistics(const QSqlDatabase &db, const StatsFilter &filter, StatsResult *result);

// The orders whose lines the filter covers and whose group values are
// groupValues (one per filter group; fewer values leave the remaining
// levels open), in date then number order, with the figures of the
// covered lines. Empty text on success, else the engine's message.
QString listOrders(const QSqlDatabase &db, const StatsFilter &filter,
                   const QStringList &groupValues, QList<OrderRow> *orders);

// Share of part in whole in percent with one decimal ("45.2"); "0.0" when
// the whole is zero.
QString shareText(rules::Fixed4 part, rules::Fixed4 whole);

} // namespace tesvane::stats
