#pragma once

#include "UpdateSettings.h"

#include <cstdio>

namespace tesvane::update {

// The update without a window, for administrators and scripted installs:
// consent is given by the caller; status texts and progress lines go to out.
// When the main program file arrived, the replacement script (without the
// restart) is written into scriptFolder and started, and the result is 0.
// 1: no update installed (always so for a program installed by a package);
// 2: the settings are missing or unusable.
// Needs a QCoreApplication.
int runCommandLineUpdate(const UpdateSettings &settings, double programVersion,
                         const QString &scriptFolder, qint64 processId, FILE *out);

} // namespace tesvane::update
