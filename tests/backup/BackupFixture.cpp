#include "BackupFixture.h"

#include "data/Sql.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace tesvane::test {

BackupFixture::BackupFixture() = default;

BackupFixture::~BackupFixture()
{
    for (const QString &name : QSqlDatabase::connectionNames())
        if (name.startsWith(QStringLiteral("fixture")) || name.startsWith(QStringLiteral("read.")))
            data::closeConnection(name);
}

QSqlDatabase BackupFixture::open(const QString &connectionName)
{
    data::DatabaseOptions options;
    options.path = databasePath();
    m_error = data::openConnection(options, connectionName);
    if (!m_error.isEmpty())
        qWarning("open: %s", qPrintable(m_error));
    return QSqlDatabase::database(connectionName, false);
}

void BackupFixture::close(const QString &connectionName)
{
    data::closeConnection(connectionName);
}

bool BackupFixture::addOrder(QSqlDatabase db, const QString &number, int lines)
{
    data::Transaction transaction(db);
    if (!transaction.isActive())
        return false;
    QSqlQuery header(db);
    header.prepare(data::sql(db, QStringLiteral(
        "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [检尺日期], [经手人], [材种], "
        "[根数], [材积], [价值]) VALUES ('原木订单', ?, '王五', '2026-12-01', '张三', '樟子松', ?, ?, ?)")));
    header.addBindValue(number);
    header.addBindValue(lines * 2);
    header.addBindValue(lines * 0.25);
    header.addBindValue(lines * 1.5);
    if (!header.exec()) {
        qWarning("addOrder: %s", qPrintable(header.lastError().text()));
        return false;
    }
    QSqlQuery line(db);
    line.prepare(data::sql(db, QStringLiteral(
        "INSERT INTO [详单表] ([材种], [订单编号], [长], [径], [根], [材积], [单价], [价值]) "
        "VALUES ('樟子松', ?, 4, 20, 2, 0.25, 6, 1.5)")));
    for (int i = 0; i < lines; ++i) {
        line.addBindValue(number);
        if (!line.exec()) {
            qWarning("addOrder: %s", qPrintable(line.lastError().text()));
            return false;
        }
    }
    return transaction.commit();
}

QStringList BackupFixture::orders(QSqlDatabase db)
{
    QSqlQuery query(db);
    QStringList out;
    if (!query.exec(data::sql(db, QStringLiteral(
            "SELECT h.[检尺码单号], (SELECT count(*) FROM [详单表] AS l WHERE l.[订单编号] = h.[检尺码单号]), "
            "h.[根数] FROM [码单表] AS h ORDER BY h.[检尺码单号]")))) {
        qWarning("orders: %s", qPrintable(query.lastError().text()));
        return {QStringLiteral("error")};
    }
    while (query.next())
        out << QStringLiteral("%1:%2:%3").arg(query.value(0).toString(), query.value(1).toString(),
                                              query.value(2).toString());
    return out;
}

QStringList BackupFixture::ordersIn(const QString &path)
{
    const QString name = QStringLiteral("read.") + QUuid::createUuid().toString();
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        out = db.open() ? orders(db) : QStringList{QStringLiteral("cannot open")};
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

QByteArray BackupFixture::readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool BackupFixture::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace tesvane::test
