#pragma once

#include "BackupWriter.h"

#include <QVariant>

namespace tesvane::backup {

// The backup place from the settings backup/folder and backup/keep. An
// empty folder means the folder "backups" beside the database file, and a
// relative one is taken from the database file's folder; a keep count that
// is not a whole number of at least 1 means the default (30).
BackupPlace backupPlace(const QString &databasePath, const QVariant &folderSetting,
                        const QVariant &keepSetting);

// On the PostgreSQL option the server's own backup applies.
inline const QString serverBackupNotice = QStringLiteral(
    "订单保存在 PostgreSQL 服务器上，本程序不做文件备份；请使用服务器自己的备份（pg_dump）。");

} // namespace tesvane::backup
