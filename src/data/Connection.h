#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::data {

// Each window owns one named connection to the order database.
namespace connections {
inline const QString mainWindow = QStringLiteral("TForm1.con1");
inline const QString settingsWindow = QStringLiteral("TForm2.con1");
inline const QString editor = QStringLiteral("TForm3.con1");
} // namespace connections

// Where the order database lives. The embedded default is an SQLite file;
// a PostgreSQL server is the other option.
struct DatabaseOptions
{
    QString driver = QStringLiteral("QSQLITE");
    QString path;         // SQLite file, or the database name on a server
    QString host;         // server only
    int port = 0;         // server only; 0 = the driver's default
    QString user;         // server only
    QString password;     // server only; never logged or shown
};

// Opens (or, for a missing SQLite file, creates) the database under the given
// connection name. A new SQLite file gets the four tables and the system
// record and is readable by its owner only. An existing database is used as
// it is: it must already hold the four tables; nothing in it is altered.
// Returns an empty text on success, else a message for the user (the
// engine's words plus ours); the connection is then removed again and an
// existing file is left untouched.
QString openConnection(const DatabaseOptions &options, const QString &connectionName);

// Closes and removes a connection opened by openConnection.
void closeConnection(const QString &connectionName);

} // namespace tesvane::data
