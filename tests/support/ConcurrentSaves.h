#pragma once

#include "data/Connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tesvane::test {

// Orders every writer saves in these tests: ten lines of 4 m × 20 cm with
// 1, 2, 3, 4, 5, 1, … pieces, 30 pieces in all.
inline constexpr int linesPerOrder = 10;
inline constexpr int piecesPerOrder = 30;

// `writers` threads at once, each on a connection of its own opened with
// `options`, each saving `ordersEach` new log orders through the editor's
// save. All ask for one and the same order number, so every save after the
// first must find the next free one. Returns the failures (none: all saved).
QStringList saveFromThreads(const data::DatabaseOptions &options, int writers, int ordersEach);

// Every order whole: `orders` headers with distinct numbers, each with
// linesPerOrder lines whose pieces add up to the header's piecesPerOrder.
// Empty text, or what is wrong.
QString checkOrdersWhole(const QSqlDatabase &db, int orders);

} // namespace tesvane::test
