#include "ReplacementScript.h"
#include "ScriptStart.h"

namespace tesvane::update {

ScriptKind nativeScriptKind()
{
    return ScriptKind::UnixShell;
}

void setScriptProgram(QProcess &process, const QString &scriptName)
{
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({scriptName});
}

} // namespace tesvane::update
