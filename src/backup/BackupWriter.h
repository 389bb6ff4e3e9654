#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tesvane::backup {

struct BackupOutcome
{
    QString path;          // the verified backup
    QString error;         // empty on success, else the reason for the user
    QStringList removed;   // older backups removed by the keep rule
    bool ok() const { return error.isEmpty(); }
};

// Writes a consistent copy of the live SQLite database (readers and writers
// may go on meanwhile) to targetPath: SQLite's VACUUM INTO into a partial
// file beside it, flushed to disk, verified, then renamed over targetPath.
// On failure nothing is left under targetPath's name that was not there
// before. Runs on any thread (it opens its own connection).
BackupOutcome writeBackup(const QString &databasePath, const QString &targetPath);

// Where automatic and manual backups go, and how many stay.
struct BackupPlace
{
    QString databasePath;
    QString folder;
    int keep = 30;
};

// Backs the database up into place.folder under the name of `now`, and after
// the new backup was verified removes the backups the keep rule drops.
BackupOutcome backupToFolder(const BackupPlace &place, const QDateTime &now);

// Moves finished file `from` over `to` in one step (replacing `to`), and
// syncs the folder so that the new name is on disk too.
QString replaceFile(const QString &from, const QString &to);

// Forces a written file to the disk; empty text on success.
QString flushToDisk(const QString &path);

} // namespace tesvane::backup
