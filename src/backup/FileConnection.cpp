#include "FileConnection.h"

#include "data/SqlDialect.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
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
    // Waits for another connection's write lock.
    QStringList connectOptions{options::busyTimeout};
    switch (mode) {
    case Mode::Live:
        connectOptions << options::readOnly;
        db.setDatabaseName(path);
        break;
    case Mode::Finished:
        // A URI, percent-encoded by QUrl, so any file name is taken as it is.
        connectOptions << options::readOnly << options::uri;
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())
                               .toString(QUrl::FullyEncoded)
                           + QStringLiteral("?immutable=1"));
        break;
    case Mode::Writable:
        db.setDatabaseName(path);
        break;
    }
    db.setConnectOptions(connectOptions.join(QLatin1Char(';')));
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
