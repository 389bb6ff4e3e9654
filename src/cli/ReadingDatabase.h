#pragma once

#include "data/Connection.h"

#include <QString>
#include <cstdio>
#include <optional>

namespace tesvane::cli {

// Opens the database a reading command (--compare-scales, --receiving-check,
// --stats, --statement, --export-sheet) reads: an existing one only, never
// created, read-only, nothing upgraded or written. None when it is open
// under `connection`; else the reason went to `err` and this is the exit
// status (olderLayoutExit for a file this version must first open once).
std::optional<int> openForReading(const data::DatabaseOptions &database, const QString &connection,
                                  std::FILE *err);

} // namespace tesvane::cli
