#include "CommandLine.h"

#include "BackupSettings.h"
#include "Restore.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace tesvane::backup {

namespace {

void print(FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

int fail(const QString &message)
{
    print(stderr, QStringLiteral("tesvane: ") + message);
    return 1;
}

bool isServer(const data::DatabaseOptions &database)
{
    return !database.isFile();
}

} // namespace

int backupCommand(const data::DatabaseOptions &database, const BackupPlace &place,
                  const QString &outputPath)
{
    if (isServer(database))
        return fail(serverBackupNotice);
    if (!QFileInfo(database.path).isFile())
        return fail(QStringLiteral("找不到数据库文件“%1”。").arg(QDir::toNativeSeparators(database.path)));
    const BackupOutcome outcome =
        outputPath.isEmpty()
            ? backupToFolder(place, QDateTime::currentDateTime())
            : writeBackup(database.path, QFileInfo(outputPath).absoluteFilePath());
    if (!outcome.ok())
        return fail(outcome.error);
    print(stdout, QDir::toNativeSeparators(outcome.path));
    return 0;
}

int restoreCommand(const data::DatabaseOptions &database, const QString &backupPath)
{
    if (isServer(database))
        return fail(serverBackupNotice);
    const RestoreOutcome outcome =
        restoreDatabase(database.path, backupPath, QDateTime::currentDateTime());
    if (!outcome.ok())
        return fail(outcome.error);
    if (!outcome.keptPath.isEmpty())
        print(stdout, QStringLiteral("已恢复；原数据库保存为 %1").arg(QDir::toNativeSeparators(outcome.keptPath)));
    else
        print(stdout, QStringLiteral("已恢复"));
    return 0;
}

} // namespace tesvane::backup
