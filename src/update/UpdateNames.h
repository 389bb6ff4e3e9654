#pragma once

#include <QString>

namespace tesvane::update {

// True when a name from the update list is a plain relative file name inside
// the program folder ("a.dll", "lang/zh.qm"). Refused: empty names,
// absolute paths, "." and ".." parts, empty parts, drive letters and any ":",
// control characters, and backslashes (except on Windows, where they
// separate folders as "/" does).
bool isSafeFileName(const QString &name);

} // namespace tesvane::update
