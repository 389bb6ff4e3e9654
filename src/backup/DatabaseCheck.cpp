#include "DatabaseCheck.h"

#include "FileConnection.h"
#include "data/Names.h"
#include "data/Schema.h"
#include "data/SchemaVersion.h"
#include "data/Sql.h"
#include "data/SqlDialect.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace tesvane::backup {

namespace {

QString notUsable(const QString &path, const QString &reason)
{
    return QStringLiteral("“%1”不是可用的本程序数据库：%2").arg(path, reason);
}

bool count(const QSqlDatabase &db, const QString &table, qint64 *rows, QString *error)
{
    QSqlQuery query(db);
    if (!query.exec(data::sql(db, QStringLiteral("SELECT count(*) FROM [%1]").arg(table)))
        || !query.next()) {
        *error = query.lastError().text();
        return false;
    }
    *rows = query.value(0).toLongLong();
    return true;
}

QString countRows(const QSqlDatabase &db, DatabaseSummary *summary)
{
    QString error;
    if (!count(db, data::names::orderTable, &summary->orders, &error)
        || !count(db, data::names::lineTable, &summary->lines, &error))
        return error;
    return {};
}

} // namespace

QString verifyDatabaseFile(const QString &path, DatabaseSummary *summary)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return notUsable(path, file.errorString());
        if (file.size() == 0)
            return notUsable(path, QStringLiteral("文件是空的。"));
        if (file.read(data::sqlitefile::header.size()) != data::sqlitefile::header)
            return notUsable(path, QStringLiteral("这不是 SQLite 数据库文件。"));
    }
    FileConnection connection(path, FileConnection::Mode::Finished);
    if (!connection.isOpen())
        return notUsable(path, connection.error());
    const QSqlDatabase db = connection.db();
    {
        QSqlQuery check(db);
        if (!check.exec(data::sqlitefile::integrityCheck))
            return notUsable(path, check.lastError().text());
        QStringList problems;
        while (check.next())
            problems << check.value(0).toString();
        if (problems != QStringList{QStringLiteral("ok")})
            return notUsable(path, QStringLiteral("文件已损坏（%1）。")
                                       .arg(problems.mid(0, 3).join(QStringLiteral("；"))));
    }
    const QStringList missing = data::missingTables(db);
    if (!missing.isEmpty())
        return notUsable(path, QStringLiteral("缺少表 %1。").arg(missing.join(QStringLiteral("、"))));
    // Older layouts are brought up to date when opened; a later one would
    // leave this program unable to open its own database.
    QString versionError;
    const int version = data::readSchemaVersion(db, &versionError);
    if (version < 0)
        return notUsable(path, versionError);
    if (version > data::latestSchemaVersion())
        return notUsable(path, QStringLiteral("它来自更新版本的程序（数据库版本 %1）。").arg(version));
    DatabaseSummary counted;
    const QString error = countRows(db, &counted);
    if (!error.isEmpty())
        return notUsable(path, error);
    if (summary)
        *summary = counted;
    return {};
}

QString readSummary(const QString &path, DatabaseSummary *summary)
{
    FileConnection connection(path, FileConnection::Mode::Finished);
    if (!connection.isOpen())
        return connection.error();
    return countRows(connection.db(), summary);
}

} // namespace tesvane::backup
