#pragma once

#include "DatabaseCheck.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tesvane::backup {

struct BackupFile
{
    QString fileName;
    QString path;
    QDateTime taken;
    qint64 size = 0; // bytes
};

// This database's backups in folder, newest first (files under a backup
// name only: partial files and kept pre-restore copies are not backups).
QList<BackupFile> listBackupFiles(const QString &databasePath, const QString &folder);

// When the newest backup was taken, if there is one.
std::optional<QDateTime> newestBackupTime(const QString &databasePath, const QString &folder);

// A backup as the restore list shows it.
struct BackupEntry
{
    BackupFile file;
    DatabaseSummary summary;
    QString error; // the file could not be read; it is listed all the same
};

// The backups with their order and line counts, newest first.
QList<BackupEntry> listBackups(const QString &databasePath, const QString &folder);

} // namespace tesvane::backup
