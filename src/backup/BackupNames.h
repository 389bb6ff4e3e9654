#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tesvane::backup {

// Backup files are named after the database file and the moment they were
// taken (local time): db.sqlite -> db-20261213-021500.sqlite. The name is
// the only record of that moment, so listing and the keep rule read it back.
// A second backup within the same second is the 2nd of that second:
// db-20261213-021500-2.sqlite (sequence 2; the first has sequence 1).
QString backupFileName(const QString &databasePath, const QDateTime &taken, int sequence = 1);

// The moment in a backup file name of this database, or nothing for any
// other file (other databases' backups, kept pre-restore copies, partial
// files). The n-th backup of a second reads back n-1 milliseconds later, so
// that the moments order the backups of one second as they were taken.
std::optional<QDateTime> backupTime(const QString &databasePath, const QString &fileName);

// The copy of the current database kept by a restore; never removed by the
// program: db-before-restore-20261213-021500.sqlite, "-2" and on for a
// second restore within the same second.
QString beforeRestoreFileName(const QString &databasePath, const QDateTime &taken, int sequence = 1);

// The first of name(1), name(2), ... that names no file in folder yet.
QString freeFileName(const QString &folder, const std::function<QString(int sequence)> &name);

// A copy is written under this name beside its final name and renamed only
// once verified, so an interrupted run never leaves a file under a backup
// name.
QString partialFileName(const QString &finalPath);
// A partial file, or the journal SQLite keeps beside it while writing.
bool isPartialFileName(const QString &fileName);

// Removes the partial files (and their journals) of finalName's in folder
// whose process is gone: left by a run that was killed. Those of running
// processes stay. Returns the names removed.
QStringList removeDeadPartials(const QString &folder,
                               const std::function<bool(const QString &finalName)> &ours);

} // namespace tesvane::backup
