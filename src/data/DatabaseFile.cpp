#include "DatabaseFile.h"

#include "FileIdentity.h"
#include "FileLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

namespace tesvane::data {

namespace {

// The journal files SQLite keeps beside a database in WAL mode.
const QString companionSuffixes[] = {QStringLiteral("-wal"), QStringLiteral("-shm")};

struct OpenedFile
{
    QString path;
    FileIdentity identity;
    // The journal files last seen beside it while it was still the file the
    // connection opened: they are that file's.
    QHash<QString, FileIdentity> companions;
    bool companionsSetAside = false;
    // Another program had the journal files open: they stay where they are.
    bool companionsInUse = false;
};

QMutex openedLock;
QHash<QString, OpenedFile> &openedFiles()
{
    static QHash<QString, OpenedFile> files;
    return files;
}

void noteCompanions(OpenedFile &opened)
{
    for (const QString &suffix : companionSuffixes) {
        if (const auto identity = fileIdentity(opened.path + suffix))
            opened.companions.insert(suffix, *identity);
    }
}

// Another file stands at the path now. SQLite cannot fold the old file's
// write-ahead log back into it (the file is gone from under it) and leaves
// the log behind; the next open would then apply it to the new file, pages
// of one database written into another. So the old file's journal files
// are moved out of the new one's way, kept under another name. Unless
// another program has them open (it holds SQLite's lock on the -shm file):
// then they are its journal, with orders it committed in them.
void setCompanionsAside(OpenedFile &opened)
{
    if (opened.companionsSetAside)
        return;
    opened.companionsSetAside = true;
    if (shmUsedByAnotherProcess(opened.path + QStringLiteral("-shm"))) {
        opened.companionsInUse = true;
        return;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    for (auto it = opened.companions.cbegin(); it != opened.companions.cend(); ++it) {
        const QString companion = opened.path + it.key();
        if (fileIdentity(companion) == it.value())
            QFile::rename(companion, companion + QStringLiteral(".replaced-") + stamp);
    }
}

QString lostFileMessage(const OpenedFile &opened)
{
    const QString path = QDir::toNativeSeparators(opened.path);
    QString message = QStringLiteral("数据库文件“%1”已在程序之外被删除或替换。为免数据丢失，这次没有保存任何内容。"
                                     "请重新启动程序。")
                          .arg(path);
    if (opened.companionsInUse)
        message += QStringLiteral("\n\n它旁边的日志文件“%1-wal”和“%1-shm”正被另一个程序使用，"
                                  "里面可能有那个程序保存的订单，所以本程序没有移动它们。")
                       .arg(path);
    return message;
}

} // namespace

bool rememberDatabaseFile(const QString &connectionName, const QString &path)
{
    const auto identity = fileIdentity(path);
    if (!identity)
        return false;
    OpenedFile opened{path, *identity, {}, false};
    noteCompanions(opened);
    QMutexLocker locker(&openedLock);
    openedFiles().insert(connectionName, opened);
    return true;
}

void forgetDatabaseFile(const QString &connectionName)
{
    QMutexLocker locker(&openedLock);
    const auto it = openedFiles().find(connectionName);
    if (it == openedFiles().end())
        return;
    // Closing a connection to a replaced file would leave its log for the
    // new file to find.
    const auto now = fileIdentity(it->path);
    if (now && *now != it->identity)
        setCompanionsAside(*it);
    openedFiles().erase(it);
}

QString checkDatabaseFile(const QSqlDatabase &db)
{
    QMutexLocker locker(&openedLock);
    const auto it = openedFiles().find(db.connectionName());
    if (it == openedFiles().end())
        return {};
    const auto now = fileIdentity(it->path);
    if (now == it->identity) {
        noteCompanions(*it);
        return {};
    }
    if (now)
        setCompanionsAside(*it);
    return lostFileMessage(*it);
}

} // namespace tesvane::data
