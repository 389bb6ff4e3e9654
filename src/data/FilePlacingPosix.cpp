#include "FilePlacing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace tesvane::data {

namespace {

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

} // namespace

QString syncFolderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return QStringLiteral("无法打开文件夹“%1”：%2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    const bool synced = ::fsync(handle) == 0;
    const int syncError = errno;
    ::close(handle);
    if (!synced)
        return QStringLiteral("无法把文件夹“%1”写到磁盘（fsync）：%2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(syncError)));
    return {};
}

QString placeNewFile(const QString &from, const QString &to, bool *taken)
{
    *taken = false;
    std::error_code error;
    std::filesystem::create_hard_link(nativePath(from), nativePath(to), error);
    if (!error) {
        QFile::remove(from);
        return syncFolderOf(to);
    }
    if (error == std::errc::file_exists) {
        *taken = true;
        return {};
    }
    // Where the file system has no hard links, a rename after a look.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        *taken = true;
        return {};
    }
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error)
        return QStringLiteral("无法把“%1”改名为“%2”：%3")
            .arg(from, to, QString::fromLocal8Bit(error.message()));
    return syncFolderOf(to);
}

} // namespace tesvane::data
