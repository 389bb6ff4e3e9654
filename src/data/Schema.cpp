#include "Schema.h"

#include "Names.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tesvane::data {

namespace {

QStringList schemaStatements(const QSqlDatabase &db)
{
    const SqlDialect dialect(db);
    const QString autoKey = dialect.autoKeyType();
    const QString real = dialect.realType();
    const QString currency = dialect.currencyType();
    return {
        QStringLiteral("CREATE TABLE [码单表] ([序号] %1, [订单类型] VARCHAR(50), "
                       "[检尺码单号] VARCHAR(50), [客户名称] VARCHAR(255), [检尺日期] VARCHAR(10), "
                       "[经手人] VARCHAR(255), [材种] VARCHAR(255), [根数] INTEGER, [材积] %2, "
                       "[价值] %3)")
            .arg(autoKey, real, currency),
        QStringLiteral("CREATE TABLE [详单表] ([ID] %1, [材种] VARCHAR(50), [订单编号] VARCHAR(50), "
                       "[长] %2, [高] INTEGER, [径] INTEGER, [根] INTEGER, [材积] %2, [单价] %3, "
                       "[价值] %3)")
            .arg(autoKey, real, currency),
        QStringLiteral("CREATE TABLE [单价表] ([类型] VARCHAR(50), [长（M）] %1, [宽、径（CM）] %1, "
                       "[高（CM）] %1, [单价] %2)")
            .arg(real, currency),
        QStringLiteral("CREATE TABLE [系统表] ([编号] INTEGER PRIMARY KEY, [单位名称] VARCHAR(255), "
                       "[单位地址] VARCHAR(255), [联系人] VARCHAR(255), [联系电话] VARCHAR(255), "
                       "[报表标题] VARCHAR(255), [启用单价模式] VARCHAR(10))"),
        // An order with a million stored lines must still open at once.
        QStringLiteral("CREATE INDEX [详单表_订单编号] ON [详单表] ([订单编号])"),
        QStringLiteral("CREATE INDEX [码单表_检尺码单号] ON [码单表] ([检尺码单号])"),
        QStringLiteral("INSERT INTO [系统表] ([编号], [单位名称], [单位地址], [联系人], [联系电话], "
                       "[报表标题], [启用单价模式]) VALUES (1, '', '', '', '', '', '假')"),
    };
}

} // namespace

QString createSchema(QSqlDatabase db)
{
    Transaction transaction(db);
    if (!transaction.isActive())
        return transaction.errorText();
    QSqlQuery query(db);
    for (const QString &statement : schemaStatements(db)) {
        if (!query.exec(sql(db, statement)))
            return query.lastError().text();
    }
    if (!transaction.commit())
        return transaction.errorText();
    return {};
}

QStringList missingTables(const QSqlDatabase &db)
{
    const QStringList present = db.tables(QSql::Tables);
    QStringList missing;
    for (const QString &table :
         {names::orderTable, names::lineTable, names::priceTable, names::systemTable}) {
        if (!present.contains(table))
            missing << table;
    }
    return missing;
}

} // namespace tesvane::data
