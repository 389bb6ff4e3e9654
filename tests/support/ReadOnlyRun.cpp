#include "ReadOnlyRun.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace tesvane::test {

namespace {

constexpr int timeoutMs = 120000;
// The shell's answer when the mount could not be made.
constexpr int mountFailed = 97;

QString runAsOwner(QProcess &process, const QString &path, const QString &program,
                   const QStringList &arguments)
{
    const QFileDevice::Permissions before = QFile::permissions(path);
    QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (QFileInfo(path).isDir())
        readOnly |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (!QFile::setPermissions(path, readOnly))
        return QStringLiteral("cannot change the permissions of %1").arg(path);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    QFile::setPermissions(path, before);
    return finished ? QString() : QStringLiteral("%1 did not finish").arg(program);
}

QString runInReadOnlyMount(QProcess &process, const QString &path, const QString &program,
                           const QStringList &arguments)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        return QStringLiteral("running as root and unshare is not installed");
    const QStringList namespaces = {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                                    QStringLiteral("--mount")};
    QProcess probe;
    probe.start(unshare, namespaces + QStringList{QStringLiteral("true")});
    if (!probe.waitForFinished(timeoutMs) || probe.exitStatus() != QProcess::NormalExit
        || probe.exitCode() != 0)
        return QStringLiteral("running as root and user namespaces are not available");

    const QString script = QStringLiteral(
        "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" || exit %1; "
        "shift; exec \"$@\"").arg(mountFailed);
    process.start(unshare, namespaces
                               + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script,
                                             QStringLiteral("sh"), path, program}
                               + arguments);
    if (!process.waitForFinished(timeoutMs))
        return QStringLiteral("%1 did not finish").arg(program);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == mountFailed)
        return QStringLiteral("cannot mount %1 read-only: %2")
            .arg(path, QString::fromLocal8Bit(process.readAllStandardError()));
    return {};
}

} // namespace

QString runWithReadOnlyPath(QProcess &process, const QString &path, const QString &program,
                            const QStringList &arguments)
{
    return ::geteuid() == 0 ? runInReadOnlyMount(process, path, program, arguments)
                            : runAsOwner(process, path, program, arguments);
}

} // namespace tesvane::test
