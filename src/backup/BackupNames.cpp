#include "BackupNames.h"

#include "ProcessAlive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tesvane::backup {

namespace {

const QString stampFormat = QStringLiteral("yyyyMMdd-HHmmss");
const QString suffix = QStringLiteral(".sqlite");
const QString partialSuffix = QStringLiteral(".part");
const QString journalSuffix = QStringLiteral("-journal");

QString baseName(const QString &databasePath)
{
    return QFileInfo(databasePath).completeBaseName();
}

QString sequenceText(int sequence)
{
    return sequence > 1 ? QStringLiteral("-%1").arg(sequence) : QString();
}

} // namespace

QString backupFileName(const QString &databasePath, const QDateTime &taken, int sequence)
{
    return baseName(databasePath) + QLatin1Char('-') + taken.toString(stampFormat)
           + sequenceText(sequence) + suffix;
}

std::optional<QDateTime> backupTime(const QString &databasePath, const QString &fileName)
{
    const QRegularExpression pattern(QStringLiteral("^%1-(\\d{8}-\\d{6})(?:-([2-9]|[1-9]\\d{1,2}))?\\.sqlite$")
                                         .arg(QRegularExpression::escape(baseName(databasePath))));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime taken = QDateTime::fromString(match.captured(1), stampFormat);
    if (!taken.isValid())
        return std::nullopt;
    const int sequence = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
    return taken.addMSecs(sequence - 1);
}

QString beforeRestoreFileName(const QString &databasePath, const QDateTime &taken, int sequence)
{
    return baseName(databasePath) + QStringLiteral("-before-restore-") + taken.toString(stampFormat)
           + sequenceText(sequence) + suffix;
}

QString freeFileName(const QString &folder, const std::function<QString(int)> &name)
{
    const QDir dir(folder);
    for (int sequence = 1;; ++sequence) {
        const QString candidate = name(sequence);
        // A dangling link is a name taken too.
        if (!QFileInfo(dir.filePath(candidate)).exists()
            && !QFileInfo(dir.filePath(candidate)).isSymLink())
            return candidate;
    }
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
    return fileName.endsWith(partialSuffix) || fileName.endsWith(partialSuffix + journalSuffix);
}

QStringList removeDeadPartials(const QString &folder,
                               const std::function<bool(const QString &finalName)> &ours)
{
    static const QRegularExpression partial(QStringLiteral("^(.+)\\.(\\d+)\\.part(?:-journal)?$"));
    QStringList removed;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = partial.match(name);
        if (!match.hasMatch() || !ours(match.captured(1)))
            continue;
        bool isNumber = false;
        const qint64 pid = match.captured(2).toLongLong(&isNumber);
        if (!isNumber || pid == QCoreApplication::applicationPid() || processRunning(pid))
            continue;
        if (QFile::remove(dir.filePath(name)))
            removed << name;
    }
    return removed;
}

} // namespace tesvane::backup
