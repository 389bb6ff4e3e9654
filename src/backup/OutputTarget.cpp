#include "OutputTarget.h"

#include "FileConnection.h"
#include "data/FileIdentity.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace tesvane::backup {

namespace {

// The database itself and the files SQLite may keep beside it (each comes
// and goes).
const QString ownSuffixes[] = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                               QStringLiteral("-journal")};

// Where a path leads: symbolic links followed (dangling ones too), the
// folder made canonical, so that two spellings of one place compare equal
// even when no file stands there.
QString location(const QString &path)
{
    QFileInfo file(QFileInfo(path).absoluteFilePath());
    for (int hops = 0; file.isSymLink() && hops < 40; ++hops)
        file = QFileInfo(file.symLinkTarget());
    const QString folder = QDir(file.absolutePath()).canonicalPath();
    return QDir::cleanPath((folder.isEmpty() ? file.absolutePath() : folder) + QLatin1Char('/')
                           + file.fileName());
}

bool isOrderDatabase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)
        || file.read(data::sqlitefile::header.size()) != data::sqlitefile::header)
        return false;
    file.close();
    FileConnection connection(path, FileConnection::Mode::Finished);
    return connection.isOpen() && data::missingTables(connection.db()).isEmpty();
}

} // namespace

QString checkBackupTarget(const QString &databasePath, const QString &targetPath)
{
    const QString shown = QDir::toNativeSeparators(targetPath);
    const QString target = location(targetPath);
    const auto targetIdentity = data::fileIdentity(targetPath);
    const QString database = location(databasePath);
    for (const QString &suffix : ownSuffixes) {
        const auto identity = data::fileIdentity(databasePath + suffix);
        if (target == database + suffix || (targetIdentity && identity == targetIdentity))
            return QStringLiteral("“%1”就是数据库%2本身，备份写到那里会毁掉数据库。请另选一个文件。")
                .arg(shown, suffix.isEmpty() ? QString()
                                             : QStringLiteral("的日志文件（%1）").arg(suffix));
    }
    std::error_code error;
    const auto status = std::filesystem::status(
        std::filesystem::path(QDir::toNativeSeparators(targetPath).toStdU16String()), error);
    // Nothing there, or nothing that can be looked at: then the write
    // itself fails and says why.
    if (status.type() == std::filesystem::file_type::not_found
        || status.type() == std::filesystem::file_type::none)
        return {};
    if (status.type() != std::filesystem::file_type::regular)
        return QStringLiteral("“%1”已存在，但不是普通文件（是文件夹、设备或管道），备份不能写到那里。")
            .arg(shown);
    if (!isOrderDatabase(targetPath))
        return QStringLiteral("“%1”已存在，且不是本程序的数据库或备份；为免覆盖它，没有写入。"
                              "请另选一个文件名。")
            .arg(shown);
    return {};
}

} // namespace tesvane::backup
