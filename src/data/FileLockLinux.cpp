#include "FileLock.h"

#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <limits>

namespace tesvane::data {

namespace {

// SQLite's POSIX locks (os_unix.c): on the database file the pending,
// reserved and shared bytes from 1 GiB on; on the -shm file the eight lock
// bytes from 120 and the byte at 128 that every connection keeps locked
// while it has the file open.
constexpr qint64 databaseLockFirst = 0x40000000;
constexpr qint64 databaseLockLast = databaseLockFirst + 511;
constexpr qint64 shmLockFirst = 120;
constexpr qint64 shmLockLast = 128;

// The kernel's table of file locks, read rather than asked with fcntl: a
// descriptor opened and closed here to ask would drop every POSIX lock this
// process holds on the file, SQLite's own included.
bool lockedByOther(const QString &path, qint64 first, qint64 last)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // "1: POSIX  ADVISORY  READ 19857 fe:00:10953586 128 128"; waiting
    // requests ("1: -> POSIX ...") hold nothing.
    static const QRegularExpression line(QStringLiteral(
        R"(^\d+:\s+(\S+)\s+\S+\s+\S+\s+(-?\d+)\s+([0-9a-f]+):([0-9a-f]+):(\d+)\s+(\d+)\s+(\d+|EOF)\s*$)"));
    const qint64 self = ::getpid();
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray &bytes : lines) {
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(bytes));
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(2).toLongLong();
        if (pid == self)
            continue;
        if (match.captured(3).toUInt(nullptr, 16) != major(info.st_dev)
            || match.captured(4).toUInt(nullptr, 16) != minor(info.st_dev)
            || match.captured(5).toULongLong() != quint64(info.st_ino))
            continue;
        const qint64 start = match.captured(6).toLongLong();
        const bool toEnd = match.captured(7) == QLatin1String("EOF");
        const qint64 end = toEnd ? std::numeric_limits<qint64>::max() : match.captured(7).toLongLong();
        if (start <= last && end >= first)
            return true;
    }
    return false;
}

} // namespace

bool databaseUsedByAnotherProcess(const QString &databasePath)
{
    return lockedByOther(databasePath, databaseLockFirst, databaseLockLast)
           || shmUsedByAnotherProcess(databasePath + QStringLiteral("-shm"));
}

bool shmUsedByAnotherProcess(const QString &shmPath)
{
    return lockedByOther(shmPath, shmLockFirst, shmLockLast);
}

} // namespace tesvane::data
