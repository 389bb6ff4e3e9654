#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::app {

// Deletes an order's tally lines, its imported packing rows and every
// header with its number, all or nothing. Returns the engine's message on failure.
QString deleteOrder(const QSqlDatabase &db, const QString &orderNumber);

} // namespace tesvane::app
