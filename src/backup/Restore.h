#pragma once

#include <QDateTime>
#include <QString>

namespace tesvane::backup {

struct RestoreOutcome
{
    QString error;    // empty on success, else the reason for the user
    QString keptPath; // the former database, kept under its before-restore name
    bool ok() const { return error.isEmpty(); }
};

// Puts the backup at backupPath in place of the SQLite database at
// databasePath. The caller closes its own connections to the database first;
// a database that another program still has open is refused.
// The backup is checked, copied beside the database and checked again; the
// current database is kept beside it under its before-restore name (the
// moment `now`, the first free one); then the copy replaces the database in
// one rename. The backup must pass every check the program makes when it
// opens a database (an older layout is brought up to date on the copy).
// Any failure before that rename leaves the database file as it was.
// The name the kept copy of the current database would get at `now`.
QString keptFileName(const QString &databasePath, const QDateTime &now);

RestoreOutcome restoreDatabase(const QString &databasePath, const QString &backupPath,
                               const QDateTime &now);

} // namespace tesvane::backup
