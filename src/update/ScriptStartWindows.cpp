#include "ReplacementScript.h"
#include "ScriptStart.h"

#include <windows.h>

namespace tesvane::update {

ScriptKind nativeScriptKind()
{
    return ScriptKind::WindowsBatch;
}

void setScriptProgram(QProcess &process, const QString &scriptName)
{
    process.setProgram(QStringLiteral("cmd.exe"));
    process.setArguments({QStringLiteral("/c"), scriptName});
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->flags |= CREATE_NO_WINDOW;
    });
}

} // namespace tesvane::update
