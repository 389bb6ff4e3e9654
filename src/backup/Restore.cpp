#include "Restore.h"

#include "BackupNames.h"
#include "BackupWriter.h"
#include "DatabaseCheck.h"
#include "FileConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

namespace tesvane::backup {

namespace {

RestoreOutcome refused(const QString &reason)
{
    RestoreOutcome outcome;
    outcome.error = reason;
    return outcome;
}

// Copies a file into a new owner-only file, checking every write.
QString copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取“%1”：%2").arg(from, source.errorString());
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QStringLiteral("无法创建“%1”：%2").arg(to, target.errorString());
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return QStringLiteral("无法读取“%1”：%2").arg(from, source.errorString());
        if (target.write(chunk) != chunk.size())
            return QStringLiteral("无法写入“%1”：%2").arg(to, target.errorString());
    }
    if (!target.flush())
        return QStringLiteral("无法写入“%1”：%2").arg(to, target.errorString());
    target.close();
    if (const QString error = flushToDisk(to); !error.isEmpty())
        return QStringLiteral("无法写入“%1”：%2").arg(to, error);
    return {};
}

QString copyThenRename(const QString &from, const QString &to)
{
    const QString partial = partialFileName(to);
    QString error = copyFile(from, partial);
    if (error.isEmpty())
        error = replaceFile(partial, to);
    if (!error.isEmpty())
        QFile::remove(partial);
    return error;
}

// Takes the current database away from every other connection: leaving WAL
// mode needs sole access (and folds the write-ahead log into the file), and
// the exclusive lock then keeps others out until *keeper closes. A file that
// is not a database at all has no log to lose; it is kept byte for byte
// without a keeper. Returns false and a reason when others hold it.
bool takeOver(const QString &databasePath, std::unique_ptr<FileConnection> *keeper, QString *error)
{
    auto connection = std::make_unique<FileConnection>(databasePath, FileConnection::Mode::Writable);
    bool readable = false;
    if (connection->isOpen()) {
        QSqlQuery probe(connection->db());
        readable = probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
    if (!readable) {
        if (QFileInfo::exists(databasePath + QStringLiteral("-wal"))) {
            *error = QStringLiteral("当前数据库“%1”无法读取，且还有未写入的日志文件；请先关闭所有使用它的程序。")
                         .arg(databasePath);
            return false;
        }
        return true;
    }
    const QString inUse = QStringLiteral("当前数据库“%1”正被其他程序使用，请先关闭它再恢复。").arg(databasePath);
    QSqlQuery query(connection->db());
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !query.next()
        || query.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
        *error = inUse + query.lastError().text();
        return false;
    }
    query.finish();
    if (!query.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))
        || !query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        *error = inUse + query.lastError().text();
        return false;
    }
    query.finish();
    *keeper = std::move(connection);
    return true;
}

} // namespace

RestoreOutcome restoreDatabase(const QString &databasePath, const QString &backupPath,
                               const QDateTime &now)
{
    if (const QString error = verifyDatabaseFile(backupPath); !error.isEmpty())
        return refused(QStringLiteral("无法恢复：%1").arg(error));
    const QFileInfo database(databasePath);
    if (!database.absoluteDir().exists())
        return refused(QStringLiteral("无法恢复：文件夹“%1”不存在。").arg(database.absolutePath()));

    // The very bytes that will become the database are checked once more.
    const QString incoming = partialFileName(databasePath);
    if (const QString error = copyFile(backupPath, incoming); !error.isEmpty()) {
        QFile::remove(incoming);
        return refused(QStringLiteral("无法恢复：%1").arg(error));
    }
    auto dropIncoming = [&](const QString &reason) {
        QFile::remove(incoming);
        return refused(QStringLiteral("无法恢复：%1").arg(reason));
    };
    if (const QString error = verifyDatabaseFile(incoming); !error.isEmpty())
        return dropIncoming(error);

    RestoreOutcome outcome;
    std::unique_ptr<FileConnection> keeper;
    if (database.exists()) {
        QString error;
        if (!takeOver(databasePath, &keeper, &error))
            return dropIncoming(error);
        outcome.keptPath = database.absoluteDir().filePath(beforeRestoreFileName(databasePath, now));
        if (QFileInfo::exists(outcome.keptPath))
            return dropIncoming(QStringLiteral("文件“%1”已存在。").arg(outcome.keptPath));
        // Under sole access and out of WAL mode the file alone is the whole
        // database, so a byte copy keeps it exactly.
        if (error = copyThenRename(databasePath, outcome.keptPath); !error.isEmpty())
            return dropIncoming(error);
    }
    if (const QString error = replaceFile(incoming, databasePath); !error.isEmpty())
        return dropIncoming(error);
    return outcome;
}

} // namespace tesvane::backup
