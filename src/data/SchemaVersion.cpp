#include "SchemaVersion.h"

#include "Names.h"
#include "SchemaUpgrades.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tesvane::data {

namespace {

// Inside the step's transaction, so the number and the step are stored
// together.
QString writeSchemaVersion(QSqlDatabase db, int version)
{
    const SqlDialect dialect(db);
    QSqlQuery query(db);
    if (dialect.keepsVersionInFileHeader()) {
        if (!query.exec(dialect.fileVersionWrite(version)))
            return query.lastError().text();
        return {};
    }
    using namespace names;
    QString error;
    if (!query.exec(sql(db, QStringLiteral("CREATE TABLE IF NOT EXISTS [%1] ([%2] INTEGER NOT NULL)")
                                .arg(versionTable, names::version)))
        || !query.exec(sql(db, QStringLiteral("DELETE FROM [%1]").arg(versionTable))))
        return query.lastError().text();
    if (!prepare(query,
                 QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (:version)").arg(versionTable, names::version),
                 &error))
        return error;
    query.bindValue(QStringLiteral(":version"), version);
    if (!exec(query, &error))
        return error;
    return {};
}

QString upgradeSchema(QSqlDatabase db)
{
    for (const SchemaStep &step : schemaSteps()) {
        Transaction transaction(db);
        if (!transaction.isActive())
            return transaction.errorText();
        // Read again inside the transaction: another copy of the program may
        // have made the step meanwhile.
        QString error;
        const int version = readSchemaVersion(db, &error);
        if (version < 0)
            return error;
        if (version >= step.version)
            continue;
        error = step.apply(db);
        if (error.isEmpty())
            error = writeSchemaVersion(db, step.version);
        if (!error.isEmpty())
            return error;
        if (!transaction.commit())
            return transaction.errorText();
    }
    return {};
}

} // namespace

int latestSchemaVersion()
{
    return schemaSteps().isEmpty() ? 0 : schemaSteps().constLast().version;
}

int readSchemaVersion(const QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ran = false;
    const SqlDialect dialect(db);
    if (dialect.keepsVersionInFileHeader()) {
        ran = query.exec(dialect.fileVersionRead());
    } else {
        if (!db.tables(QSql::Tables).contains(names::versionTable))
            return 0;
        ran = query.exec(sql(db, QStringLiteral("SELECT max([%1]) FROM [%2]")
                                     .arg(names::version, names::versionTable)));
    }
    if (!ran) {
        if (error)
            *error = query.lastError().text();
        return -1;
    }
    return query.next() ? query.value(0).toInt() : 0;
}

QString checkSchemaVersion(QSqlDatabase db, bool mayUpgrade)
{
    QString error;
    const int version = readSchemaVersion(db, &error);
    if (version < 0)
        return error;
    if (version > latestSchemaVersion())
        return QStringLiteral("数据库的结构版本是 %1，而这个程序只认识到版本 %2："
                              "数据库已被更新版本的程序使用过。请使用新版程序。")
            .arg(version)
            .arg(latestSchemaVersion());
    if (version < latestSchemaVersion() && mayUpgrade)
        return upgradeSchema(db);
    return {};
}

} // namespace tesvane::data
