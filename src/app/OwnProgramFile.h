#pragma once

#include <QString>

namespace tesvane::app {

// The running program's file asked of the system, for the time before a
// QCoreApplication exists; empty where the platform cannot tell. One
// implementation file per platform, chosen by CMake.
QString ownProgramFile();

} // namespace tesvane::app
