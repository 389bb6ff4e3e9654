#include "YardDeviceTable.h"

#include "Names.h"
#include "Sql.h"

#include <QSqlQuery>

namespace tesvane::data {

namespace {

using namespace names;

const QString columns = bracketedList(
    {deviceId, deviceName, devicePairedAt, deviceLastSeen, deviceLinesSent, deviceRevoked});

const QString insertStatement =
    QStringLiteral("INSERT INTO [%1] (%2) VALUES (:name, :hash, :paired) RETURNING [%3]")
        .arg(deviceTable, bracketedList({deviceName, deviceTokenHash, devicePairedAt}), deviceId);

const QString findStatement =
    QStringLiteral("SELECT %1 FROM [%2] WHERE [%3] = :hash").arg(columns, deviceTable, deviceTokenHash);

const QString listStatement =
    QStringLiteral("SELECT %1 FROM [%2] ORDER BY [%3] DESC").arg(columns, deviceTable, deviceId);

const QString touchStatement =
    QStringLiteral("UPDATE [%1] SET [%2] = :seen, [%3] = [%3] + :lines WHERE [%4] = :id")
        .arg(deviceTable, deviceLastSeen, deviceLinesSent, deviceId);

const QString revokeStatement =
    QStringLiteral("UPDATE [%1] SET [%2] = 1 WHERE [%3] = :id").arg(deviceTable, deviceRevoked, deviceId);

DeviceRow rowOf(const QSqlQuery &query)
{
    return {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString(),   query.value(4).toLongLong(), query.value(5).toInt() != 0};
}

} // namespace

bool YardDeviceTable::insert(const QString &name, const QString &tokenHash,
                             const QString &pairedAt, qint64 *newId, QString *error)
{
    QSqlQuery query(m_db);
    if (!run(query, insertStatement,
             {{QStringLiteral(":name"), name},
              {QStringLiteral(":hash"), tokenHash},
              {QStringLiteral(":paired"), pairedAt}},
             error))
        return false;
    *newId = query.next() ? query.value(0).toLongLong() : 0;
    query.finish();
    if (*newId <= 0) {
        *error = QStringLiteral("数据库没有返回新手机的编号。");
        return false;
    }
    return true;
}

QString YardDeviceTable::findByTokenHash(const QString &tokenHash, DeviceRow *row, bool *found) const
{
    *found = false;
    return forEachRow(m_db, findStatement, {{QStringLiteral(":hash"), tokenHash}},
                      [&](const QSqlQuery &query) {
                          *row = rowOf(query);
                          *found = true;
                      });
}

QString YardDeviceTable::list(QList<DeviceRow> *rows) const
{
    rows->clear();
    return forEachRow(m_db, listStatement, {},
                      [&](const QSqlQuery &query) { rows->append(rowOf(query)); });
}

bool YardDeviceTable::touch(qint64 id, const QString &lastSeen, qint64 linesAdded, QString *error)
{
    return runWrite(m_db, touchStatement,
                    {{QStringLiteral(":seen"), lastSeen},
                     {QStringLiteral(":lines"), linesAdded},
                     {QStringLiteral(":id"), id}},
                    error)
           >= 0;
}

bool YardDeviceTable::revoke(qint64 id, QString *error)
{
    const int written = runWrite(m_db, revokeStatement, {{QStringLiteral(":id"), id}}, error);
    if (written == 0)
        *error = QStringLiteral("找不到这部手机。");
    return written == 1;
}

} // namespace tesvane::data
