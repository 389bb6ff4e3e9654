#pragma once

#include <QProcess>
#include <QString>

namespace tesvane::update {

// How this platform runs the replacement script: one implementation file per
// platform (ScriptStartPosix.cpp, ScriptStartWindows.cpp), chosen by CMake.
// The script's kind, nativeScriptKind(), is declared in ReplacementScript.h.

// Makes process run the script file `scriptName` of its working folder, without
// a window.
void setScriptProgram(QProcess &process, const QString &scriptName);

} // namespace tesvane::update
