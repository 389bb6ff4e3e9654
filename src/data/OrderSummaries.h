#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::data {

// Statistics over ten years of lines would read millions of rows; the sums
// per order and line species (订单汇总, see Names.h) are a few hundred
// thousand. The database keeps them itself: triggers on 详单表 change them
// in the transaction of every line inserted, changed or deleted, whatever
// writes it, and a restored file carries its own. On engines that keep no
// summaries (SqlDialect::keepsOrderSummaries) the statistics read the lines.

// The layout version whose step makes the summaries.
inline constexpr int orderSummariesVersion = 4;

// The upgrade step: the table, its triggers, and the sums of the lines
// already stored.
QString createOrderSummaries(QSqlDatabase db);

// Whether the connection's database keeps the summaries now: its engine
// does and its layout has them (a read-only older file is not upgraded).
// False with *error set when the version could not be read.
bool hasOrderSummaries(const QSqlDatabase &db, QString *error);

} // namespace tesvane::data
