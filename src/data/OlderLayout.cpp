#include "OlderLayout.h"

#include "Schema.h"
#include "SchemaVersion.h"
#include "SqlDialect.h"

#include <QAtomicInteger>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace tesvane::data {

namespace {

struct TableLayout
{
    QString name;
    QString createStatement; // as SQLite keeps it
    QStringList columns;
};

QStringList columnsOf(const QSqlDatabase &db, const QString &schema, const QString &table,
                      QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString quoted = db.driver()->escapeIdentifier(table, QSqlDriver::TableName);
    QStringList columns;
    if (!query.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quoted))) {
        *error = query.lastError().text();
        return {};
    }
    while (query.next())
        columns << query.value(1).toString();
    return columns;
}

QList<TableLayout> tablesOf(const QSqlDatabase &db, const QString &schema, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QList<TableLayout> tables;
    if (!query.exec(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'table' "
                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
                        .arg(schema))) {
        *error = query.lastError().text();
        return {};
    }
    while (query.next())
        tables.append({query.value(0).toString(), query.value(1).toString(), {}});
    query.finish();
    for (TableLayout &table : tables) {
        table.columns = columnsOf(db, schema, table.name, error);
        if (!error->isEmpty())
            return {};
    }
    return tables;
}

// Today's layout as a new database gets it: made once per process in
// memory, by the same steps that upgrade a file.
QList<TableLayout> latestLayout(QString *error)
{
    static QMutex lock;
    static QList<TableLayout> layout;
    static QAtomicInteger<int> serial;
    QMutexLocker locker(&lock);
    if (!layout.isEmpty())
        return layout;
    const QString name = QStringLiteral("tesvane.layout.%1").arg(serial.fetchAndAddRelaxed(1));
    {
        QSqlDatabase memory = QSqlDatabase::addDatabase(sqliteDriver, name);
        memory.setDatabaseName(QStringLiteral(":memory:"));
        if (!memory.open()) {
            *error = memory.lastError().text();
        } else {
            *error = createSchema(memory);
            if (error->isEmpty())
                *error = checkSchemaVersion(memory, true);
            if (error->isEmpty())
                layout = tablesOf(memory, QStringLiteral("main"), error);
        }
        memory.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error->isEmpty() ? layout : QList<TableLayout>();
}

// "CREATE TABLE x (...)" as SQLite keeps it, made a temporary table.
QString asTemporary(const QString &createStatement)
{
    static const QString plain = QStringLiteral("CREATE TABLE");
    if (!createStatement.startsWith(plain, Qt::CaseInsensitive))
        return {};
    return QStringLiteral("CREATE TEMP TABLE") + createStatement.mid(plain.size());
}

} // namespace

QString showLatestLayout(QSqlDatabase db)
{
    QString error;
    const QList<TableLayout> latest = latestLayout(&error);
    if (!error.isEmpty())
        return error;
    const QList<TableLayout> present = tablesOf(db, QStringLiteral("main"), &error);
    if (!error.isEmpty())
        return error;
    QHash<QString, QStringList> presentColumns;
    for (const TableLayout &table : present)
        presentColumns.insert(table.name, table.columns);

    const QSqlDriver *driver = db.driver();
    const auto quoted = [driver](const QString &name) {
        return driver->escapeIdentifier(name, QSqlDriver::FieldName);
    };
    QSqlQuery query(db);
    for (const TableLayout &table : latest) {
        QString statement;
        if (!presentColumns.contains(table.name)) {
            statement = asTemporary(table.createStatement);
        } else {
            const QStringList &have = presentColumns.value(table.name);
            if (std::all_of(table.columns.cbegin(), table.columns.cend(),
                               [&have](const QString &column) { return have.contains(column); }))
                continue;
            // The file's table as today's layout reads it, under the same
            // name: unqualified names find the temporary schema first.
            QStringList select;
            for (const QString &column : table.columns)
                select << (have.contains(column) ? quoted(column)
                                                 : QStringLiteral("NULL AS ") + quoted(column));
            statement = QStringLiteral("CREATE TEMP VIEW %1 AS SELECT %2 FROM main.%1")
                            .arg(quoted(table.name), select.join(QStringLiteral(", ")));
        }
        if (statement.isEmpty())
            return QStringLiteral("无法读取表 %1 的结构。").arg(table.name);
        if (!query.exec(statement))
            return query.lastError().text();
    }
    return {};
}

} // namespace tesvane::data
