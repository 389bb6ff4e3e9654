#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tesvane::data {

// Creates the four tables, their indexes and the system record (编号 1,
// empty texts, smart price mode "假") in one transaction. Returns an empty
// text on success, else the engine's message.
QString createSchema(QSqlDatabase db);

// The tables of the order database that the connection lacks.
QStringList missingTables(const QSqlDatabase &db);

} // namespace tesvane::data
