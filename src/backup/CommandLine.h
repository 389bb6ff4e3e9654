#pragma once

#include "BackupWriter.h"
#include "data/Connection.h"

#include <QString>

namespace tesvane::backup {

// --backup: backs the database up into place (or to outputPath when given,
// without the keep rule) and prints the backup's path on standard output.
// Returns 0, or 1 with the reason on standard error.
int backupCommand(const data::DatabaseOptions &database, const BackupPlace &place,
                  const QString &outputPath);

// --restore FILE: restores the database from a backup file with the checks
// of the window. Returns 0, or 1 with the reason on standard error.
int restoreCommand(const data::DatabaseOptions &database, const QString &backupPath);

} // namespace tesvane::backup
