#pragma once

namespace tesvane::cli {

// The exit status of a reading command (--compare-scales, --stats,
// --statement, --export-sheet) on a database that an older version wrote
// and that must first be opened once by this version: not the 1 of an
// unknown order or a failed read.
inline constexpr int olderLayoutExit = 3;

} // namespace tesvane::cli
