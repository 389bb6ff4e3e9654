#pragma once

#include <QString>

namespace tesvane::data {

// Whether another process (not this one) has the SQLite database at path
// open: it holds SQLite's lock on the database file or on its -shm file.
// Locks of this process's own connections do not count. One implementation
// per platform.
bool databaseUsedByAnotherProcess(const QString &databasePath);

// Whether another process holds SQLite's lock on the -shm file at shmPath:
// it has the write-ahead log beside it open.
bool shmUsedByAnotherProcess(const QString &shmPath);

} // namespace tesvane::data
