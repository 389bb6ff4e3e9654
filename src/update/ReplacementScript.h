#pragma once

#include <QString>
#include <QStringList>

namespace tesvane::update {

struct UpdateSettings;

enum class ScriptKind { WindowsBatch, UnixShell };

// What the replacement script works on. Paths are absolute, with "/".
struct ReplacementPaths
{
    QString programFile;     // the running (old) program file
    QString programFolder;   // its folder
    QString updateFolder;    // where the downloaded files wait
    QString mainProgramPath; // the new program, started at the end
    qint64 processId = 0;    // the running program's process (Unix waits for it)
    bool startNewProgram = true; // false: install only (command-line update)
    // Files in sub-folders of the update folder ("docs/guide.txt"), moved to
    // the same sub-folders of the program folder.
    QStringList nestedFiles;
};

// The paths of a finished download: the settings' program and folders, the
// new program and the running process, which the script waits for.
ReplacementPaths replacementPaths(const UpdateSettings &settings, const QString &mainProgramPath,
                                  qint64 processId);

// ".delme.bat" or ".delme.sh".
QString replacementScriptName(ScriptKind kind);

// The script that waits for the old program to end, moves the top-level files
// of the update folder into the program folder and each nested file into its
// sub-folder there (made when missing), starts the new program and deletes
// itself. Every path is quoted for the script's shell.
QString replacementScriptText(ScriptKind kind, const ReplacementPaths &paths);

ScriptKind nativeScriptKind();

// Writes the native script into folder, with the nested files found in the
// update folder, and starts it detached, without a window and with its
// output discarded. Returns an error text, empty on
// success (whether the started script then runs is not looked at).
QString writeAndStartReplacement(const QString &folder, const ReplacementPaths &paths);

} // namespace tesvane::update
