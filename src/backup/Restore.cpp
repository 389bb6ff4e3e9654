#include "Restore.h"

#include "BackupNames.h"
#include "BackupWriter.h"
#include "DatabaseCheck.h"
#include "FileConnection.h"
#include "data/FileLock.h"
#include "data/FilePlacing.h"
#include "data/Schema.h"
#include "data/SchemaVersion.h"
#include "data/SqlDialect.h"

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

// Keeps the current database under a before-restore name that no file has:
// copied into a partial file, then moved to the name without replacing.
QString keepCopy(const QString &databasePath, const QDateTime &now, QString *keptPath)
{
    const QDir folder = QFileInfo(databasePath).absoluteDir();
    const auto nameOf = [&](int sequence) { return beforeRestoreFileName(databasePath, now, sequence); };
    QString target = folder.filePath(freeFileName(folder.path(), nameOf));
    const QString partial = partialFileName(target);
    QString error = copyFile(databasePath, partial);
    for (int attempt = 0; error.isEmpty(); ++attempt) {
        bool taken = false;
        error = data::placeNewFile(partial, target, &taken);
        if (!taken)
            break;
        if (attempt > 100)
            error = QStringLiteral("无法为原数据库的副本找到一个空闲的文件名（%1）。").arg(target);
        else
            target = folder.filePath(freeFileName(folder.path(), nameOf));
    }
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return error;
    }
    *keptPath = target;
    return {};
}

// Everything the program checks when it opens a database, made on the copy
// that is to become the database (older layouts are brought up to date on
// it, as an open would): a backup the program would then refuse is refused
// now. The reason, or an empty text.
QString checkOpensAsDatabase(const QString &path)
{
    FileConnection connection(path, FileConnection::Mode::Writable);
    if (!connection.isOpen())
        return connection.error();
    const QStringList missing = data::missingTables(connection.db());
    if (!missing.isEmpty())
        return QStringLiteral("缺少表 %1。").arg(missing.join(QStringLiteral("、")));
    return data::checkSchemaVersion(connection.db(), true);
}

// Takes the current database away from every other connection: leaving WAL
// mode needs sole access (and folds the write-ahead log into the file), and
// the exclusive lock then keeps others out until *keeper closes. A file that
// is not a database at all has no log to lose; it is kept byte for byte
// without a keeper. Returns false and a reason when others hold it;
// *journalMode is the mode to give back if the restore fails after this.
bool takeOver(const QString &databasePath, std::unique_ptr<FileConnection> *keeper,
              QString *journalMode, QString *error)
{
    const QString shown = QDir::toNativeSeparators(databasePath);
    auto connection = std::make_unique<FileConnection>(databasePath, FileConnection::Mode::Writable);
    bool readable = false;
    if (connection->isOpen()) {
        QSqlQuery probe(connection->db());
        readable = probe.exec(data::sqlitefile::journalMode) && probe.next();
        if (readable)
            *journalMode = probe.value(0).toString();
    }
    if (!readable) {
        if (QFileInfo::exists(databasePath + QStringLiteral("-wal"))) {
            *error = QStringLiteral("当前数据库“%1”无法读取，且还有未写入的日志文件；请先关闭所有使用它的程序。")
                         .arg(shown);
            return false;
        }
        return true;
    }
    auto refuse = [&](const QSqlQuery &query) {
        const QString detail = QStringLiteral("\n\n详情：") + query.lastError().text();
        if (data::databaseUsedByAnotherProcess(databasePath))
            *error = QStringLiteral("当前数据库“%1”正被其他程序使用（也可能是另一个正在运行的本程序）。"
                                    "请先关闭它，再恢复。")
                         .arg(shown)
                     + detail;
        else
            *error = QStringLiteral("无法独占当前数据库“%1”：本程序仍有连接在使用它，没有恢复。")
                         .arg(shown)
                     + detail;
        return false;
    };
    QSqlQuery query(connection->db());
    if (!query.exec(data::sqlitefile::deleteJournal) || !query.next()
        || query.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        return refuse(query);
    query.finish();
    if (!query.exec(data::sqlitefile::exclusiveLocking)
        || !query.exec(data::sqlitefile::readCatalogue))
        return refuse(query);
    query.finish();
    *keeper = std::move(connection);
    return true;
}

// A restore that failed after the take-over gives the file its journal
// mode back, as far as it can.
void giveBack(FileConnection *keeper, const QString &journalMode)
{
    if (!keeper || journalMode.isEmpty())
        return;
    const QString statement = data::sqlitefile::setJournalMode(journalMode);
    if (statement.isEmpty())
        return;
    QSqlQuery query(keeper->db());
    query.exec(statement);
}

} // namespace

QString keptFileName(const QString &databasePath, const QDateTime &now)
{
    return freeFileName(QFileInfo(databasePath).absolutePath(), [&](int sequence) {
        return beforeRestoreFileName(databasePath, now, sequence);
    });
}

RestoreOutcome restoreDatabase(const QString &databasePath, const QString &backupPath,
                               const QDateTime &now)
{
    if (const QString error = verifyDatabaseFile(backupPath); !error.isEmpty())
        return refused(QStringLiteral("无法恢复：%1").arg(error));
    const QFileInfo database(databasePath);
    if (!database.absoluteDir().exists())
        return refused(QStringLiteral("无法恢复：文件夹“%1”不存在。").arg(database.absolutePath()));
    // Copies that killed restores left half written.
    removeDeadPartials(database.absolutePath(), [&](const QString &final) {
        return final == database.fileName()
               || final.startsWith(database.completeBaseName() + QStringLiteral("-before-restore-"));
    });

    // The very bytes that will become the database are checked once more.
    const QString incoming = partialFileName(databasePath);
    QFile::remove(incoming);
    if (const QString error = copyFile(backupPath, incoming); !error.isEmpty()) {
        QFile::remove(incoming);
        return refused(QStringLiteral("无法恢复：%1").arg(error));
    }
    auto dropIncoming = [&](const QString &reason) {
        QFile::remove(incoming);
        return refused(QStringLiteral("无法恢复：%1").arg(reason));
    };
    if (const QString error = checkOpensAsDatabase(incoming); !error.isEmpty())
        return dropIncoming(QStringLiteral("备份“%1”不能作为本程序的数据库打开，当前数据库没有改动。\n%2")
                                .arg(QDir::toNativeSeparators(backupPath), error));
    if (const QString error = verifyDatabaseFile(incoming); !error.isEmpty())
        return dropIncoming(error);

    RestoreOutcome outcome;
    std::unique_ptr<FileConnection> keeper;
    QString journalMode;
    if (database.exists()) {
        QString error;
        if (!takeOver(databasePath, &keeper, &journalMode, &error))
            return dropIncoming(error);
        // Under sole access and out of WAL mode the file alone is the whole
        // database, so a byte copy keeps it exactly.
        if (error = keepCopy(databasePath, now, &outcome.keptPath); !error.isEmpty()) {
            giveBack(keeper.get(), journalMode);
            return dropIncoming(error);
        }
    }
    if (const QString error = replaceFile(incoming, databasePath); !error.isEmpty()) {
        giveBack(keeper.get(), journalMode);
        return dropIncoming(error);
    }
    return outcome;
}

} // namespace tesvane::backup
