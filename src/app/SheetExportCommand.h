#pragma once

#include "data/Connection.h"

#include <QString>

namespace tesvane::app {

// --export-sheet: writes the tally sheet of a stored order as a PDF without
// showing a window. Returns the exit code: 0 when the file was written,
// 1 (with a message on standard error and no file written) when the
// database cannot be opened, the order is unknown or the file cannot be
// written. Needs a QGuiApplication.
int exportSheetCommand(const data::DatabaseOptions &database, const QString &orderNumber,
                       const QString &outputPath);

} // namespace tesvane::app
