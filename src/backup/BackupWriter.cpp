#include "BackupWriter.h"

#include "BackupList.h"
#include "BackupNames.h"
#include "DatabaseCheck.h"
#include "FileConnection.h"
#include "KeepRule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tesvane::backup {

namespace {

constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A partial file this old belongs to a run that died; a running copy
// touches its file all the time.
constexpr qint64 abandonedAfterSeconds = 3600;

BackupOutcome failed(const QString &reason)
{
    BackupOutcome outcome;
    outcome.error = reason;
    return outcome;
}

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

void removeAbandonedPartials(const QString &folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QFileInfo &file : files) {
        if (isPartialFileName(file.fileName())
            && file.lastModified().secsTo(now) > abandonedAfterSeconds)
            QFile::remove(file.filePath());
    }
}

} // namespace

QString replaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error)
        return QStringLiteral("无法把“%1”改名为“%2”：%3")
            .arg(from, to, QString::fromLocal8Bit(error.message()));
    return {};
}

QString flushToDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return file.errorString();
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        return QStringLiteral("fsync failed");
#endif
    return {};
}

BackupOutcome writeBackup(const QString &databasePath, const QString &targetPath)
{
    const QString partial = partialFileName(targetPath);
    // Left by an earlier run under a process id that is ours now.
    QFile::remove(partial);
    {
        // Created first so that the copy is owner-only from its first byte;
        // VACUUM INTO accepts an empty file.
        QFile blank(partial);
        if (!blank.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return failed(QStringLiteral("无法创建备份文件“%1”：%2").arg(partial, blank.errorString()));
        blank.setPermissions(ownerOnly);
    }
    auto giveUp = [&](const QString &reason) {
        QFile::remove(partial);
        return failed(reason);
    };

    {
        FileConnection source(databasePath, FileConnection::Mode::Live);
        if (!source.isOpen())
            return giveUp(QStringLiteral("无法打开数据库“%1”：%2").arg(databasePath, source.error()));
        // One read transaction: the copy holds every committed order whole
        // and nothing of a save still running.
        QSqlQuery vacuum(source.db());
        if (!vacuum.prepare(QStringLiteral("VACUUM INTO ?")))
            return giveUp(QStringLiteral("备份失败：%1").arg(vacuum.lastError().text()));
        vacuum.addBindValue(QDir::toNativeSeparators(partial));
        if (!vacuum.exec())
            return giveUp(QStringLiteral("备份失败：%1").arg(vacuum.lastError().text()));
    }
    if (const QString error = flushToDisk(partial); !error.isEmpty())
        return giveUp(QStringLiteral("备份失败：%1").arg(error));
    if (const QString error = verifyDatabaseFile(partial); !error.isEmpty())
        return giveUp(QStringLiteral("备份未通过检查：%1").arg(error));
    if (const QString error = replaceFile(partial, targetPath); !error.isEmpty())
        return giveUp(error);
    BackupOutcome outcome;
    outcome.path = targetPath;
    return outcome;
}

BackupOutcome backupToFolder(const BackupPlace &place, const QDateTime &now)
{
    QDir folder(place.folder);
    if (!folder.exists()) {
        if (!folder.mkpath(QStringLiteral(".")))
            return failed(QStringLiteral("无法创建备份文件夹“%1”。").arg(place.folder));
        QFile::setPermissions(place.folder, ownerOnly | QFileDevice::ExeOwner);
    }
    removeAbandonedPartials(place.folder);
    BackupOutcome outcome = writeBackup(
        place.databasePath, folder.filePath(backupFileName(place.databasePath, now)));
    if (!outcome.ok())
        return outcome;

    // Only now, with a verified new backup in place, may older ones go.
    QList<BackupStamp> stamps;
    for (const BackupFile &file : listBackupFiles(place.databasePath, place.folder))
        stamps.append({file.fileName, file.taken});
    for (const QString &name : backupsToRemove(stamps, place.keep, now)) {
        if (QFile::remove(folder.filePath(name)))
            outcome.removed << name;
    }
    return outcome;
}

} // namespace tesvane::backup
