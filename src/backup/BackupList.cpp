#include "BackupList.h"

#include "BackupNames.h"

#include <QDir>
#include <algorithm>

namespace tesvane::backup {

QList<BackupFile> listBackupFiles(const QString &databasePath, const QString &folder)
{
    QList<BackupFile> files;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &entry : entries) {
        if (const auto taken = backupTime(databasePath, entry.fileName()))
            files.append({entry.fileName(), entry.filePath(), *taken, entry.size()});
    }
    std::sort(files.begin(), files.end(), [](const BackupFile &a, const BackupFile &b) {
        return a.taken != b.taken ? a.taken > b.taken : a.fileName > b.fileName;
    });
    return files;
}

std::optional<QDateTime> newestBackupTime(const QString &databasePath, const QString &folder)
{
    const QList<BackupFile> files = listBackupFiles(databasePath, folder);
    if (files.isEmpty())
        return std::nullopt;
    return files.first().taken;
}

QList<BackupEntry> listBackups(const QString &databasePath, const QString &folder)
{
    QList<BackupEntry> entries;
    for (const BackupFile &file : listBackupFiles(databasePath, folder)) {
        BackupEntry entry;
        entry.file = file;
        entry.error = readSummary(file.path, &entry.summary);
        entries.append(entry);
    }
    return entries;
}

} // namespace tesvane::backup
