#include "BackupSettings.h"

#include <QDir>
#include <QFileInfo>

namespace tesvane::backup {

BackupPlace backupPlace(const QString &databasePath, const QVariant &folderSetting,
                        const QVariant &keepSetting)
{
    BackupPlace place;
    const QFileInfo database(databasePath);
    place.databasePath = database.absoluteFilePath();
    const QString folder = folderSetting.toString().trimmed();
    const QDir databaseFolder = database.absoluteDir();
    place.folder = QDir::cleanPath(
        databaseFolder.absoluteFilePath(folder.isEmpty() ? QStringLiteral("backups") : folder));
    bool isNumber = false;
    const int keep = keepSetting.toString().trimmed().toInt(&isNumber);
    if (isNumber && keep >= 1)
        place.keep = keep;
    return place;
}

} // namespace tesvane::backup
