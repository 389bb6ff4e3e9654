#pragma once

#include <QString>
#include <functional>

struct lxw_workbook;

namespace tesvane::report {

// Writes an .xlsx workbook: fill adds the sheets to a workbook written
// beside path, which replaces path only once it was written completely.
// False and a message in *error otherwise (the old file stays).
bool writeXlsxFile(const QString &path, QString *error,
                   const std::function<void(lxw_workbook *)> &fill);

} // namespace tesvane::report
