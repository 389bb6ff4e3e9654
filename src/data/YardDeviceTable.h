#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace tesvane::data {

// One phone paired with the yard server (a row of 场地手机表).
struct DeviceRow
{
    qint64 id = 0;
    QString name;
    QString pairedAt; // ISO date and time, UTC
    QString lastSeen; // empty until its first call after pairing
    qint64 linesSent = 0;
    bool revoked = false;
};

// Reads and writes 场地手机表 by bound parameters. The token itself is never
// passed here: only its hash (see yard::TokenHash). Writes run inside the
// caller's transaction; errors are the engine's text.
class YardDeviceTable
{
public:
    explicit YardDeviceTable(QSqlDatabase db) : m_db(std::move(db)) {}

    bool insert(const QString &name, const QString &tokenHash, const QString &pairedAt,
                qint64 *newId, QString *error);
    // The phone holding the token with this hash; *found false when none.
    QString findByTokenHash(const QString &tokenHash, DeviceRow *row, bool *found) const;
    // Every paired phone, revoked ones included, most recently paired first.
    QString list(QList<DeviceRow> *rows) const;
    // Notes a call: the time and the lines it stored.
    bool touch(qint64 id, const QString &lastSeen, qint64 linesAdded, QString *error);
    // A revoked phone is refused from its next call on; false when no such
    // phone exists.
    bool revoke(qint64 id, QString *error);

private:
    QSqlDatabase m_db;
};

} // namespace tesvane::data
