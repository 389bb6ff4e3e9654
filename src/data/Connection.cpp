#include "Connection.h"

#include "ConnectionRegistryDetail.h"
#include "DatabaseFile.h"
#include "FilePlacing.h"
#include "OlderLayout.h"
#include "Schema.h"
#include "SchemaVersion.h"
#include "SqlDialect.h"
#include "SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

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
void openReadOnly(QSqlDatabase &db, const QFileInfo &file, int busyTimeoutMs)
{
    const QString name = file.absoluteFilePath();
    if (!QFileInfo(file.absolutePath()).isWritable() && companionsOf(name).isEmpty()) {
        sqlitefile::setImmutableReadOnly(db, name);
        return;
    }
    db.setDatabaseName(name);
    db.setConnectOptions(sqliteoptions::readOnly + u';' + sqliteoptions::busyTimeoutFor(busyTimeoutMs));
}

QString failure(const QString &what, const QString &engineText)
{
    QString message = what;
    // The engine's own words follow ours, marked as such.
    if (!engineText.trimmed().isEmpty())
        message += QStringLiteral("\n详情：") + engineText.trimmed();
    return message;
}

// A new database is made whole under a temporary name beside path and
// only then given the name, in one step that fails when the name is taken:
// another copy of the program creating it at the same moment then wins,
// and its database is the one opened. Nobody ever sees a half-made file.
QString makeNewDatabase(const QString &path, int busyTimeoutMs)
{
    const QFileInfo file(path);
    // Owner-only from its first byte, as QTemporaryFile makes it.
    QTemporaryFile blank(file.absolutePath() + QStringLiteral("/.") + file.fileName()
                         + QStringLiteral(".new-XXXXXX"));
    if (!blank.open())
        return blank.errorString();
    blank.close();
    static QAtomicInteger<int> serial;
    const QString connectionName =
        QStringLiteral("tesvane.create.%1").arg(serial.fetchAndAddRelaxed(1));
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(sqliteDriver, connectionName);
        db.setDatabaseName(blank.fileName());
        db.setConnectOptions(sqliteoptions::busyTimeoutFor(busyTimeoutMs));
        if (!db.open())
            error = db.lastError().text();
        if (error.isEmpty())
            error = createSchema(db);
        if (error.isEmpty())
            error = checkSchemaVersion(db, true);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!error.isEmpty())
        return error;
    bool taken = false;
    error = placeNewFile(blank.fileName(), path, &taken);
    return error;
}

QString olderLayoutMessage(const QString &path, int version, const QString &engineText)
{
    return failure(QStringLiteral("数据库“%1”是旧版本的程序写的（结构版本 %2，本程序为 %3），"
                                  "只读方式无法读取。请先用本版本的程序正常打开它一次"
                                  "（程序会更新它的结构），再运行此命令。")
                       .arg(path)
                       .arg(version)
                       .arg(latestSchemaVersion()),
                   engineText);
}

QString openSqlite(QSqlDatabase &db, const QString &path, const DatabaseOptions &options,
                   OpenFailure *kind)
{
    const bool readOnly = options.readOnly;
    if (!QFileInfo::exists(path) && readOnly)
        return failure(QStringLiteral("数据库文件“%1”不存在。").arg(path), {});
    if (!QFileInfo::exists(path)) {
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
        if (!QFileInfo(path).absoluteDir().exists())
            return failure(QStringLiteral("无法创建数据库文件“%1”：文件夹不存在。").arg(path), {});
        const QString error = makeNewDatabase(path, options.busyTimeoutMs);
        if (!error.isEmpty())
            return failure(QStringLiteral("无法创建数据库文件“%1”。").arg(path), error);
    }
    // From here on the file exists: made just now, by this program or
    // by another one at the same moment, or long ago.
    const QFileInfo file(path);
    if (file.isDir()) {
        return failure(QStringLiteral("无法打开数据库“%1”：这是一个文件夹。").arg(path), {});
    } else if (file.size() == 0) {
        // SQLite would take an empty file for an empty database and the
        // program would then fail on every statement.
        return failure(QStringLiteral("无法打开数据库“%1”：文件是空的，不是本程序的数据库。").arg(path), {});
    }

    const QString reason = unwritableReason(file);
    if (!reason.isEmpty() && !readOnly)
        return failure(QStringLiteral("无法打开数据库“%1”：%2，程序无法在其中保存订单。").arg(path, reason),
                       {});
    if (!reason.isEmpty()) {
        openReadOnly(db, file, options.busyTimeoutMs);
    } else {
        db.setDatabaseName(path);
        db.setConnectOptions(sqliteoptions::busyTimeoutFor(options.busyTimeoutMs));
    }
    if (!db.open())
        return failure(QStringLiteral("无法打开数据库“%1”。").arg(path), db.lastError().text());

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
        return failure(QStringLiteral("无法打开数据库“%1”。").arg(path), versionError);
    }
    if (readOnly) {
        QString error;
        const int version = readSchemaVersion(db, &error);
        if (version >= 0 && version < latestSchemaVersion())
            error = showLatestLayout(db);
        if (!error.isEmpty()) {
            db.close();
            *kind = OpenFailure::OlderLayout;
            return olderLayoutMessage(path, version, error);
        }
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
            return failure(QStringLiteral("无法打开数据库“%1”：无法切换到 WAL 日志模式，"
                                          "文件可能正被其他程序使用。")
                               .arg(path),
                           text);
        }
    }
    return {};
}

QString openServer(QSqlDatabase &db, const DatabaseOptions &options, OpenFailure *kind)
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
    // A server database is shared: a reading command leaves its layout to
    // the program that writes it.
    if (options.readOnly) {
        QString error;
        const int version = readSchemaVersion(db, &error);
        if (version < latestSchemaVersion()) {
            *kind = OpenFailure::OlderLayout;
            return olderLayoutMessage(options.path, version, error);
        }
    }
    QSqlQuery wait(db);
    if (!wait.exec(SqlDialect(db).waitForWritersStatement(options.busyTimeoutMs)))
        return failure(QStringLiteral("无法连接数据库“%1”。").arg(options.path), wait.lastError().text());
    return {};
}

} // namespace

QString openConnection(const DatabaseOptions &options, const QString &connectionName,
                       OpenFailure *failureKind)
{
    OpenFailure kind = OpenFailure::None;
    if (failureKind)
        *failureKind = OpenFailure::None;
    if (!QSqlDatabase::isDriverAvailable(options.driver)) {
        if (failureKind)
            *failureKind = OpenFailure::Other;
        return failure(QStringLiteral("缺少数据库驱动 %1。").arg(options.driver), {});
    }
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
        error = sqlite ? openSqlite(db, options.path, options, &kind) : openServer(db, options, &kind);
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
    if (!error.isEmpty() && failureKind)
        *failureKind = kind == OpenFailure::None ? OpenFailure::Other : kind;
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
