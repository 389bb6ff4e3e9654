#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::data {

// On Linux a database file removed or replaced while a connection has it
// open goes on taking writes: they land in the old file and vanish with the
// last handle. So every connection remembers which file it opened, and
// every write first makes sure that file still stands at its path.

// Remembers the file now at path as the one the connection opened; false
// when there is no file there.
bool rememberDatabaseFile(const QString &connectionName, const QString &path);
void forgetDatabaseFile(const QString &connectionName);

// Empty while the connection's file is still the one it opened (and for a
// connection with no file: a server). Otherwise the message for the user:
// nothing may be written through this connection any more.
QString checkDatabaseFile(const QSqlDatabase &db);

} // namespace tesvane::data
