#include "Connection.h"

#include "ConnectionRegistryDetail.h"
#include "DatabaseFile.h"
#include "Schema.h"
#include "SchemaVersion.h"
#include "SqlDialect.h"
#include "SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace tesvane::data {

namespace {

// The files SQLite keeps beside a database while it is in use.
const QStringList companionSuffixes = {QStringLiteral("-wal"), QStringLiteral("-shm")};

QStringList companionsOf(const QString &path)
{
    QStringList present;
    for (const QString &suffix : companionSuffixes) {
        if (QFileInfo::exists(path + suffix))
            present << QFileInfo(path + suffix).fileName();
    }
    return present;
}

// Why the program could not save into this file; empty when it can.
QString unwritableReason(const QFileInfo &file)
{
    if (!QFileInfo(file.absolutePath()).isWritable())
        return QStringLiteral("它所在的文件夹不允许写入");
    if (!file.isWritable())
        return QStringLiteral("文件是只读的");
    return {};
}

// Reading a file in a folder nobody may write: SQLite cannot make its -shm
// file there, so the file is read as unchanging. Nobody can be writing it
// either, for a writer would need the same folder.
void openReadOnly(QSqlDatabase &db, const QFileInfo &file)
{
    const QString name = file.absoluteFilePath();
    if (!QFileInfo(file.absolutePath()).isWritable() && companionsOf(name).isEmpty()) {
        sqlitefile::setImmutableReadOnly(db, name);
        return;
    }
    db.setDatabaseName(name);
    db.setConnectOptions(sqliteoptions::readOnly + u';' + sqliteoptions::busyTimeout);
}

QString failure(const QString &what, const QString &engineText)
{
    QString message = what;
    // The engine's own words follow ours, marked as such.
    if (!engineText.trimmed().isEmpty())
        message += QStringLiteral("\n详情：") + engineText.trimmed();
    return message;
}

QString openSqlite(QSqlDatabase &db, const QString &path, bool readOnly)
{
    const QFileInfo file(path);
    const bool creating = !file.exists();
    if (creating && readOnly)
        return failure(QStringLiteral("数据库文件“%1”不存在。").arg(path), {});
    if (creating) {
        // A journal without its database: the file was removed or moved
        // away behind the program's back. A new empty database here would
        // hide that, and the journal would be lost with it.
        const QStringList leftovers = companionsOf(path);
        if (!leftovers.isEmpty())
            return failure(QStringLiteral("数据库文件“%1”不存在，但它旁边还留有 %2。"
                                          "数据库文件可能在程序之外被删除或移走了，"
                                          "为免丢失订单，程序不会新建空的数据库。"
                                          "请先找回数据库文件（确定不再需要时，移走这些文件），"
                                          "再启动程序。")
                               .arg(path, leftovers.join(QStringLiteral("、"))),
                           {});
        if (!file.absoluteDir().exists())
            return failure(QStringLiteral("无法创建数据库文件“%1”：文件夹不存在。").arg(path), {});
        // Created here first, so that it is owner-only from its first byte.
        QFile blank(path);
        if (!blank.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return failure(QStringLiteral("无法创建数据库文件“%1”。").arg(path), blank.errorString());
        blank.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        blank.close();
    } else if (file.isDir()) {
        return failure(QStringLiteral("无法打开数据库“%1”：这是一个文件夹。").arg(path), {});
    } else if (file.size() == 0) {
        // SQLite would take an empty file for an empty database and the
        // program would then fail on every statement.
        return failure(QStringLiteral("无法打开数据库“%1”：文件是空的，不是本程序的数据库。").arg(path), {});
    }

    const QString reason = creating ? QString() : unwritableReason(file);
    if (!reason.isEmpty() && !readOnly)
        return failure(QStringLiteral("无法打开数据库“%1”：%2，程序无法在其中保存订单。").arg(path, reason),
                       {});
    if (!reason.isEmpty()) {
        openReadOnly(db, file);
    } else {
        db.setDatabaseName(path);
        db.setConnectOptions(sqliteoptions::busyTimeout);
    }
    auto undoCreate = [&] {
        if (creating) {
            db.close();
            QFile::remove(path);
        }
    };
    if (!db.open()) {
        const QString text = db.lastError().text();
        undoCreate();
        return failure(QStringLiteral("无法打开数据库“%1”。").arg(path), text);
    }

    // Reading the catalogue is the first access to the file: it fails for a
    // file that is not a database (and for one that stays locked), before
    // anything is written.
    const SqlDialect dialect(db);
    QSqlQuery probe(db);
    if (!probe.exec(dialect.catalogueProbe())) {
        const QString text = probe.lastError().text();
        probe.finish();
        db.close();
        return failure(QStringLiteral("无法打开数据库“%1”：文件不是可用的数据库，或正被其他程序锁定。").arg(path),
                       text);
    }
    probe.finish();

    if (creating) {
        const QString error = createSchema(db);
        if (!error.isEmpty()) {
            undoCreate();
            return failure(QStringLiteral("无法创建数据库“%1”。").arg(path), error);
        }
    }
    const QStringList missing = missingTables(db);
    if (!missing.isEmpty()) {
        db.close();
        return failure(QStringLiteral("数据库“%1”不是本程序的数据库：缺少表 %2。")
                           .arg(path, missing.join(QStringLiteral("、"))),
                       {});
    }
    const QString versionError = checkSchemaVersion(db, !readOnly);
    if (!versionError.isEmpty()) {
        db.close();
        undoCreate();
        return failure(QStringLiteral("无法打开数据库“%1”。").arg(path), versionError);
    }
    // WAL lets the other windows' connections (and a second copy of the
    // program) read while one writes. Reading commands leave the file as
    // it is.
    // Without it the windows would lock each other out: refused (another
    // program holds the file), the open fails rather than half working.
    if (!readOnly) {
        QSqlQuery wal(db);
        // The first read in WAL mode makes the journal files, which are then
        // known as this file's (see DatabaseFile.h).
        if (!wal.exec(dialect.concurrentReadersStatement())
            || !wal.exec(dialect.catalogueProbe())) {
            const QString text = wal.lastError().text();
            wal.finish();
            db.close();
            undoCreate();
            return failure(QStringLiteral("无法打开数据库“%1”：无法切换到 WAL 日志模式，"
                                          "文件可能正被其他程序使用。")
                               .arg(path),
                           text);
        }
    }
    return {};
}

QString openServer(QSqlDatabase &db, const DatabaseOptions &options)
{
    db.setDatabaseName(options.path);
    db.setHostName(options.host);
    if (options.port > 0)
        db.setPort(options.port);
    db.setUserName(options.user);
    db.setPassword(options.password);
    if (!db.open())
        return failure(QStringLiteral("无法连接数据库“%1”。").arg(options.path), db.lastError().text());
    if (db.tables(QSql::Tables).isEmpty() && !options.readOnly) {
        const QString error = createSchema(db);
        if (!error.isEmpty())
            return failure(QStringLiteral("无法创建数据库“%1”的表。").arg(options.path), error);
    }
    const QStringList missing = missingTables(db);
    if (!missing.isEmpty())
        return failure(QStringLiteral("数据库“%1”不是本程序的数据库：缺少表 %2。")
                           .arg(options.path, missing.join(QStringLiteral("、"))),
                       {});
    const QString versionError = checkSchemaVersion(db, !options.readOnly);
    if (!versionError.isEmpty())
        return failure(QStringLiteral("无法打开数据库“%1”。").arg(options.path), versionError);
    return {};
}

} // namespace

QString openConnection(const DatabaseOptions &options, const QString &connectionName)
{
    if (!QSqlDatabase::isDriverAvailable(options.driver))
        return failure(QStringLiteral("缺少数据库驱动 %1。").arg(options.driver), {});
    // Opening a name that exists again (after a restore) reopens the same
    // connection object, so the handles the windows hold stay valid.
    const bool reopening = QSqlDatabase::contains(connectionName);
    QString error;
    {
        QSqlDatabase db = reopening ? QSqlDatabase::database(connectionName, false)
                                    : QSqlDatabase::addDatabase(options.driver, connectionName);
        SqliteStatement::finalizeAll(connectionName);
        db.close();
        const bool sqlite = options.isFile();
        error = sqlite ? openSqlite(db, options.path, options.readOnly) : openServer(db, options);
        // Remembered anew on every open: a restore swaps the file and opens
        // the connections again.
        if (error.isEmpty() && sqlite
            && !rememberDatabaseFile(connectionName, QFileInfo(options.path).absoluteFilePath()))
            error = failure(QStringLiteral("无法打开数据库“%1”：文件已不在。").arg(options.path), {});
        if (!error.isEmpty())
            db.close();
    }
    if (error.isEmpty())
        registry::addOpened(connectionName, options);
    if (!error.isEmpty() && !reopening)
        QSqlDatabase::removeDatabase(connectionName);
    return error;
}

bool isReadOnly(const QSqlDatabase &db)
{
    return db.connectOptions().contains(sqliteoptions::readOnly);
}

QString openedFilePath(const QSqlDatabase &db)
{
    const SqlDialect dialect(db);
    if (!dialect.isFile())
        return {};
    // SQLite's own record of the file it opened: a relative name means the
    // folder it was opened in, not today's current folder.
    QString file = QFileInfo(db.databaseName()).absoluteFilePath();
    QSqlQuery list(db);
    list.setForwardOnly(true);
    if (list.exec(dialect.fileListStatement())) {
        while (list.next()) {
            if (list.value(1).toString() == dialect.mainSchemaName()
                && !list.value(2).toString().isEmpty())
                file = list.value(2).toString();
        }
    }
    return file;
}

void closeConnection(const QString &connectionName)
{
    registry::remove(connectionName);
    forgetDatabaseFile(connectionName);
    SqliteStatement::finalizeAll(connectionName);
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace tesvane::data
