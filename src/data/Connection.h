#pragma once

#include "SqlDialect.h"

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
    QString driver = sqliteDriver;
    QString path;         // SQLite file, or the database name on a server
    QString host;         // server only
    int port = 0;         // server only; 0 = the driver's default
    QString user;         // server only
    QString password;     // server only; never logged or shown
    // Reading commands: nothing is created, upgraded or written, and an
    // SQLite file that cannot be written (or whose folder cannot) is opened
    // read-only instead of being refused. A file of an older layout is read
    // as it is (see OlderLayout.h).
    bool readOnly = false;
    // How long a write waits for another writer to finish before it gives
    // up with a message, in milliseconds.
    int busyTimeoutMs = sqliteoptions::busyTimeoutMs;

    // An SQLite file rather than a server.
    bool isFile() const { return SqlDialect(driver).isFile(); }
};

// Why openConnection failed, where the caller answers differently.
enum class OpenFailure {
    None,
    Other,
    // A reading open of a database of an older layout that cannot be read
    // as it is: it must first be opened once by this version.
    OlderLayout,
};

// Opens (or, for a missing SQLite file, creates) the database under the given
// connection name. A new SQLite file gets the four tables and the system
// record and is readable by its owner only; it is made whole beside its
// name and only then given it, so two programs creating it at once both
// end up with the one database. A missing file with its -wal or -shm file
// still beside it is not created anew. An existing database must
// already hold the four tables; its layout is brought up to the current
// version (see SchemaVersion.h), a later version is refused. An SQLite file
// that cannot be written is refused unless options.readOnly. The file the
// connection opened is remembered (see DatabaseFile.h).
// Returns an empty text on success, else a message for the user (the
// engine's words plus ours); the connection is then removed again and an
// existing file is left untouched.
// A connection name that is already open (or suspended by a restore)
// is opened again in place: every QSqlDatabase handle of that name then
// works on the file now at the path. On failure it stays closed.
// An open connection is registered for restores (ConnectionRegistry.h).
// *failure (when given) tells which kind of failure it was.
QString openConnection(const DatabaseOptions &options, const QString &connectionName,
                       OpenFailure *failure = nullptr);

// The connection was opened read-only: nothing can be saved through it.
bool isReadOnly(const QSqlDatabase &db);

// The database file a connection has open, as the engine names it; empty
// for a server.
QString openedFilePath(const QSqlDatabase &db);

// Closes and removes a connection opened by openConnection or openCopy,
// and takes it out of the registry.
void closeConnection(const QString &connectionName);

} // namespace tesvane::data
