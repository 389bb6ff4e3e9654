#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::data {

// The layout version this program writes: the last upgrade step's.
int latestSchemaVersion();

// The layout version stored in the database; 0 for one written before
// versions were kept. -1 (and the engine's message in *error) on failure.
int readSchemaVersion(const QSqlDatabase &db, QString *error);

// Refuses a database of a later layout version. An older one is brought up
// to date when mayUpgrade (one transaction per step) and otherwise read as
// it is. Returns an empty text, or the message for the user.
QString checkSchemaVersion(QSqlDatabase db, bool mayUpgrade);

} // namespace tesvane::data
