#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tesvane::backup {

// Backup files are named after the database file and the moment they were
// taken (local time): db.sqlite -> db-20261213-021500.sqlite. The name is
// the only record of that moment, so listing and the keep rule read it back.
QString backupFileName(const QString &databasePath, const QDateTime &taken);

// The moment in a backup file name of this database, or nothing for any
// other file (other databases' backups, kept pre-restore copies, partial
// files).
std::optional<QDateTime> backupTime(const QString &databasePath, const QString &fileName);

// The copy of the current database kept by a restore; never removed by the
// program: db-before-restore-20261213-021500.sqlite.
QString beforeRestoreFileName(const QString &databasePath, const QDateTime &taken);

// A copy is written under this name beside its final name and renamed only
// once verified, so an interrupted run never leaves a file under a backup
// name.
QString partialFileName(const QString &finalPath);
// A partial file, or the journal SQLite keeps beside it while writing.
bool isPartialFileName(const QString &fileName);

} // namespace tesvane::backup
