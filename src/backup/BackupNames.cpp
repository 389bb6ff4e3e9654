#include "BackupNames.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace tesvane::backup {

namespace {

const QString stampFormat = QStringLiteral("yyyyMMdd-HHmmss");
const QString suffix = QStringLiteral(".sqlite");
const QString partialSuffix = QStringLiteral(".part");

QString baseName(const QString &databasePath)
{
    return QFileInfo(databasePath).completeBaseName();
}

} // namespace

QString backupFileName(const QString &databasePath, const QDateTime &taken)
{
    return baseName(databasePath) + QLatin1Char('-') + taken.toString(stampFormat) + suffix;
}

std::optional<QDateTime> backupTime(const QString &databasePath, const QString &fileName)
{
    const QRegularExpression pattern(QStringLiteral("^%1-(\\d{8}-\\d{6})\\.sqlite$")
                                         .arg(QRegularExpression::escape(baseName(databasePath))));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime taken = QDateTime::fromString(match.captured(1), stampFormat);
    if (!taken.isValid())
        return std::nullopt;
    return taken;
}

QString beforeRestoreFileName(const QString &databasePath, const QDateTime &taken)
{
    return baseName(databasePath) + QStringLiteral("-before-restore-") + taken.toString(stampFormat)
           + suffix;
}

QString partialFileName(const QString &finalPath)
{
    // The process id keeps two programs backing up at once apart.
    return finalPath + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid())
           + partialSuffix;
}

bool isPartialFileName(const QString &fileName)
{
    // SQLite keeps a journal beside the file while it writes the copy.
    return fileName.endsWith(partialSuffix) || fileName.endsWith(partialSuffix + QStringLiteral("-journal"));
}

} // namespace tesvane::backup
