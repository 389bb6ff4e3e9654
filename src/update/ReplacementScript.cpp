#include "ReplacementScript.h"
#include "ScriptStart.h"

#include "UpdateSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>

namespace tesvane::update {

namespace {

// Windows separators whatever system writes the text.
QString windowsPath(const QString &path)
{
    return QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// cmd expands "%" even inside quotes; doubling keeps it literal. Windows
// paths cannot hold a double quote.
QString batchQuoted(const QString &path)
{
    QString text = windowsPath(path);
    text.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString withBackslash(const QString &folder)
{
    QString text = windowsPath(folder);
    if (!text.endsWith(QLatin1Char('\\')))
        text += QLatin1Char('\\');
    return text;
}

// Single quotes keep everything literal in sh; a quote itself is closed,
// escaped and reopened.
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString batchText(const ReplacementPaths &paths)
{
    const QString program = batchQuoted(paths.programFile);
    QStringList lines{
        QStringLiteral("@echo off"),
        QStringLiteral(":loop"),
        QStringLiteral("del ") + program,
        QStringLiteral("if exist ") + program + QStringLiteral(" goto loop"),
        QStringLiteral("ping 127.0.0.1 -n 1 -w 5000 > nul"),
        QStringLiteral("move /y ") + batchQuoted(withBackslash(paths.updateFolder) + QStringLiteral("*.*"))
            + QLatin1Char(' ') + batchQuoted(withBackslash(paths.programFolder)),
    };
    for (const QString &name : paths.nestedFiles) {
        const QString folder = withBackslash(paths.programFolder) + windowsPath(QFileInfo(name).path());
        lines << QStringLiteral("if not exist ") + batchQuoted(withBackslash(folder))
                     + QStringLiteral(" mkdir ") + batchQuoted(folder);
        lines << QStringLiteral("move /y ") + batchQuoted(withBackslash(paths.updateFolder) + name)
                     + QLatin1Char(' ') + batchQuoted(withBackslash(paths.programFolder) + name);
    }
    lines << QStringLiteral("ping 127.0.0.1 -n 1 -w 2000 > nul");
    if (paths.startNewProgram)
        lines << batchQuoted(paths.mainProgramPath);
    lines << QStringLiteral("del \".delme.bat\"");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString shellText(const ReplacementPaths &paths)
{
    const QString update = shellQuoted(paths.updateFolder);
    QStringList lines{
        QStringLiteral("#!/bin/sh"),
        QStringLiteral("# Installs a downloaded update once the old program has ended."),
        QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done").arg(paths.processId),
        QStringLiteral("rm -f -- ") + shellQuoted(paths.programFile),
        QStringLiteral("for f in ") + update + QStringLiteral("/*; do"),
        QStringLiteral("  if [ -f \"$f\" ] && [ ! -L \"$f\" ]; then mv -f -- \"$f\" ")
            + shellQuoted(paths.programFolder) + QStringLiteral("/; fi"),
        QStringLiteral("done"),
    };
    for (const QString &name : paths.nestedFiles) {
        const QString folder = paths.programFolder + QLatin1Char('/') + QFileInfo(name).path();
        lines << QStringLiteral("mkdir -p -- ") + shellQuoted(folder) + QStringLiteral(" && mv -f -- ")
                     + shellQuoted(paths.updateFolder + QLatin1Char('/') + name) + QLatin1Char(' ')
                     + shellQuoted(paths.programFolder + QLatin1Char('/') + name);
    }
    if (paths.startNewProgram)
        lines << QStringLiteral("cd ") + shellQuoted(paths.programFolder)
                     + QStringLiteral(" && nohup ") + shellQuoted(paths.mainProgramPath)
                     + QStringLiteral(" >/dev/null 2>&1 &");
    lines << QStringLiteral("rm -f -- \"$0\"");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Files below the sub-folders of the update folder, relative to it.
QStringList nestedFilesIn(const QString &updateFolder)
{
    QStringList names;
    const QDir root(updateFolder);
    QDirIterator it(updateFolder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = root.relativeFilePath(it.next());
        if (name.contains(QLatin1Char('/')))
            names << name;
    }
    names.sort();
    return names;
}

} // namespace

QString replacementScriptName(ScriptKind kind)
{
    return kind == ScriptKind::WindowsBatch ? QStringLiteral(".delme.bat")
                                            : QStringLiteral(".delme.sh");
}

QString replacementScriptText(ScriptKind kind, const ReplacementPaths &paths)
{
    return kind == ScriptKind::WindowsBatch ? batchText(paths) : shellText(paths);
}

QString writeAndStartReplacement(const QString &folder, const ReplacementPaths &givenPaths)
{
    ReplacementPaths paths = givenPaths;
    paths.nestedFiles = nestedFilesIn(paths.updateFolder);
    const ScriptKind kind = nativeScriptKind();
    const QString name = replacementScriptName(kind);
    const QString scriptPath = QDir(folder).absoluteFilePath(name);
    QSaveFile file(scriptPath);
    // The batch file is read by cmd in the system code page.
    const QByteArray bytes = kind == ScriptKind::WindowsBatch
                                 ? replacementScriptText(kind, paths).toLocal8Bit()
                                 : replacementScriptText(kind, paths).toUtf8();
    // flush() before commit(): commit() misses a failed last flush and would
    // keep a cut-off script.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.commit())
        return QStringLiteral("无法写入升级脚本 %1：%2")
            .arg(QDir::toNativeSeparators(scriptPath), file.errorString());

    QProcess process;
    process.setWorkingDirectory(QDir(folder).absolutePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    setScriptProgram(process, name);
    process.startDetached();
    return {};
}

ReplacementPaths replacementPaths(const UpdateSettings &settings, const QString &mainProgramPath,
                                  qint64 processId)
{
    ReplacementPaths paths;
    paths.programFile = settings.programFile;
    paths.programFolder = settings.programFolder();
    paths.updateFolder = settings.updateFolder();
    paths.mainProgramPath = mainProgramPath;
    paths.processId = processId;
    return paths;
}

} // namespace tesvane::update
