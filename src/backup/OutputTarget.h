#pragma once

#include <QString>

namespace tesvane::backup {

// Whether a backup may be written to targetPath (by a rename over it, once
// the copy is whole). Refused, with the reason for the user, when the path
// is, or leads to (another spelling, a symbolic or hard link), the database
// at databasePath or one of the files SQLite keeps beside it (-wal, -shm,
// -journal, whether they exist now or not); when something that is not a
// regular file stands there (a device, a pipe, a folder); and when a file
// stands there that is not an order database of this program (an older
// backup may be replaced). Reads only. Empty text when it may.
QString checkBackupTarget(const QString &databasePath, const QString &targetPath);

} // namespace tesvane::backup
