#include "Connection.h"

#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace tesvane::data {

namespace {

// A second copy of the program on the same file waits this long for a lock.
constexpr int busyTimeoutMs = 5000;

QString failure(const QString &what, const QString &engineText)
{
    QString message = what;
    if (!engineText.trimmed().isEmpty())
        message += QStringLiteral("\n\n") + engineText.trimmed();
    return message;
}

QString openSqlite(QSqlDatabase &db, const QString &path)
{
    const QFileInfo file(path);
    const bool creating = !file.exists();
    if (creating) {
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

    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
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
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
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
    // WAL lets the other windows' connections (and a second copy of the
    // program) read while one writes. A read-only file keeps its journal.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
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
    if (db.tables(QSql::Tables).isEmpty()) {
        const QString error = createSchema(db);
        if (!error.isEmpty())
            return failure(QStringLiteral("无法创建数据库“%1”的表。").arg(options.path), error);
    }
    const QStringList missing = missingTables(db);
    if (!missing.isEmpty())
        return failure(QStringLiteral("数据库“%1”不是本程序的数据库：缺少表 %2。")
                           .arg(options.path, missing.join(QStringLiteral("、"))),
                       {});
    return {};
}

} // namespace

QString openConnection(const DatabaseOptions &options, const QString &connectionName)
{
    if (!QSqlDatabase::isDriverAvailable(options.driver))
        return failure(QStringLiteral("缺少数据库驱动 %1。").arg(options.driver), {});
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(options.driver, connectionName);
        error = options.driver == QLatin1String("QSQLITE") ? openSqlite(db, options.path)
                                                           : openServer(db, options);
        if (!error.isEmpty())
            db.close();
    }
    if (!error.isEmpty())
        QSqlDatabase::removeDatabase(connectionName);
    return error;
}

void closeConnection(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace tesvane::data
