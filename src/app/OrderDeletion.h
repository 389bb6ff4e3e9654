#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::app {

// Deletes an order's tally lines and every header with its number, both or
// neither. Returns the engine's message on failure.
QString deleteOrder(const QSqlDatabase &db, const QString &orderNumber);

} // namespace tesvane::app
