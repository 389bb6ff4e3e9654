#include "FileConnection.h"

#include "data/SqlDialect.h"

#include <QFileInfo>
#include <QSqlError>
#include <atomic>

namespace tesvane::backup {

namespace {


QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tesvane.backup.%1").arg(++counter);
}

} // namespace

FileConnection::FileConnection(const QString &path, Mode mode) : m_name(nextConnectionName())
{
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("找不到文件“%1”。").arg(path);
        return;
    }
    namespace options = data::sqliteoptions;
    QSqlDatabase db = QSqlDatabase::addDatabase(data::sqliteDriver, m_name);
    // Each waits for another connection's write lock.
    switch (mode) {
    case Mode::Live:
        db.setDatabaseName(path);
        db.setConnectOptions(options::busyTimeout + u';' + options::readOnly);
        break;
    case Mode::Finished:
        data::sqlitefile::setImmutableReadOnly(db, path);
        break;
    case Mode::Writable:
        db.setDatabaseName(path);
        db.setConnectOptions(options::busyTimeout);
        break;
    }
    if (!db.open())
        m_error = db.lastError().text();
}

FileConnection::~FileConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase FileConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

} // namespace tesvane::backup
