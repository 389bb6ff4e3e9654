#pragma once

#include <QtGlobal>

namespace tesvane::backup {

// Whether a process with this id runs on this machine now (one that may
// not be signalled counts as running). One implementation per platform.
bool processRunning(qint64 pid);

} // namespace tesvane::backup
