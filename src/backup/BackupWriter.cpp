#include "BackupWriter.h"

#include "BackupList.h"
#include "BackupNames.h"
#include "DatabaseCheck.h"
#include "FileConnection.h"
#include "KeepRule.h"
#include "OutputTarget.h"
#include "data/FilePlacing.h"
#include "data/SqlDialect.h"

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

} // namespace

QString replaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error)
        return QStringLiteral("无法把“%1”改名为“%2”：%3")
            .arg(from, to, QString::fromLocal8Bit(error.message()));
    // The new name must survive a power cut as well as the copy did.
    return data::syncFolderOf(to);
}

QString flushToDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return file.errorString();
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        return QStringLiteral("无法把文件写到磁盘（fsync）。");
#endif
    return {};
}

namespace {

// Writes the copy into a partial file beside targetPath and checks it; the
// partial's path, or an empty text and the reason in *error (nothing left
// behind then).
QString writeChecked(const QString &databasePath, const QString &targetPath, QString *error)
{
    const QString partial = partialFileName(targetPath);
    // Left by an earlier run under a process id that is ours now.
    QFile::remove(partial);
    {
        // Created first so that the copy is owner-only from its first byte;
        // VACUUM INTO accepts an empty file.
        QFile blank(partial);
        if (!blank.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            *error = QStringLiteral("无法创建备份文件“%1”：%2").arg(partial, blank.errorString());
            return {};
        }
        blank.setPermissions(ownerOnly);
    }
    auto giveUp = [&](const QString &reason) {
        QFile::remove(partial);
        *error = reason;
        return QString();
    };

    {
        FileConnection source(databasePath, FileConnection::Mode::Live);
        if (!source.isOpen())
            return giveUp(QStringLiteral("无法打开数据库“%1”。详情：%2").arg(databasePath, source.error()));
        // One read transaction: the copy holds every committed order whole
        // and nothing of a save still running.
        QSqlQuery vacuum(source.db());
        if (!vacuum.prepare(data::sqlitefile::vacuumInto))
            return giveUp(QStringLiteral("备份失败。详情：%1").arg(vacuum.lastError().text()));
        vacuum.addBindValue(QDir::toNativeSeparators(partial));
        if (!vacuum.exec())
            return giveUp(QStringLiteral("备份失败。详情：%1").arg(vacuum.lastError().text()));
    }
    if (const QString failure = flushToDisk(partial); !failure.isEmpty())
        return giveUp(QStringLiteral("备份失败：%1").arg(failure));
    if (const QString failure = verifyDatabaseFile(partial); !failure.isEmpty())
        return giveUp(QStringLiteral("备份未通过检查：%1").arg(failure));
    return partial;
}

// Partials of killed runs for this target go before a new one is written.
void removeDeadPartialsOf(const QString &targetPath)
{
    const QFileInfo target(targetPath);
    removeDeadPartials(target.absolutePath(),
                       [name = target.fileName()](const QString &final) { return final == name; });
}

} // namespace

BackupOutcome writeBackup(const QString &databasePath, const QString &targetPath)
{
    if (const QString refusal = checkBackupTarget(databasePath, targetPath); !refusal.isEmpty())
        return failed(QStringLiteral("无法备份：%1").arg(refusal));
    removeDeadPartialsOf(targetPath);
    QString error;
    const QString partial = writeChecked(databasePath, targetPath, &error);
    if (partial.isEmpty())
        return failed(error);
    if (error = replaceFile(partial, targetPath); !error.isEmpty()) {
        QFile::remove(partial);
        return failed(error);
    }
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
    // Copies of this database that killed runs left half written.
    removeDeadPartials(place.folder, [&place](const QString &final) {
        return backupTime(place.databasePath, final).has_value();
    });
    const auto nameOf = [&](int sequence) { return backupFileName(place.databasePath, now, sequence); };
    QString target = folder.filePath(freeFileName(place.folder, nameOf));
    if (const QString refusal = checkBackupTarget(place.databasePath, target); !refusal.isEmpty())
        return failed(QStringLiteral("无法备份：%1").arg(refusal));
    QString error;
    const QString partial = writeChecked(place.databasePath, target, &error);
    if (partial.isEmpty())
        return failed(error);
    // Another program's backup of the same second may take the name first:
    // the next free name then, never a rename over it.
    for (int attempt = 0;; ++attempt) {
        bool taken = false;
        error = data::placeNewFile(partial, target, &taken);
        if (!error.isEmpty() || !taken)
            break;
        if (attempt > 100) {
            error = QStringLiteral("无法为备份找到一个空闲的文件名（%1）。").arg(target);
            break;
        }
        target = folder.filePath(freeFileName(place.folder, nameOf));
    }
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return failed(error);
    }
    BackupOutcome outcome;
    outcome.path = target;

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
