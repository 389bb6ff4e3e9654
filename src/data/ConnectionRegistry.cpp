#include "ConnectionRegistry.h"

#include "ConnectionRegistryDetail.h"
#include "SqliteStatement.h"

#include <QAtomicInt>
#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QWaitCondition>

namespace tesvane::data {

namespace {

struct Entry
{
    QString source;          // a copy: the connection it copies; else empty
    DatabaseOptions options; // an opened one: how openConnection opened it
};

struct State
{
    QMutex lock;
    QWaitCondition changed;
    QStringList order; // opening order: reopened in it, closed in reverse
    QHash<QString, Entry> entries;
    bool suspended = false;
    int workers = 0;
};

State &state()
{
    static State s;
    return s;
}

void add(const QString &name, const Entry &entry)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    if (!s.entries.contains(name))
        s.order << name;
    s.entries.insert(name, entry);
}

// Closes one connection; the reason when SQLite refused to let go of it.
QString suspendOne(const QString &name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid() || !db.isOpen())
        return {};
    const QSqlError before = db.lastError();
    // Statements read through the engine's own API first: SQLite closes no
    // connection that still has them.
    SqliteStatement::finalizeAll(name);
    db.close();
    const QSqlError after = db.lastError();
    if (after.type() == QSqlError::ConnectionError && !(after == before))
        return QStringLiteral("%1（%2）").arg(name, after.text());
    return {};
}

QString reopenCopy(const QString &name, const QString &source)
{
    const QSqlDatabase from = QSqlDatabase::database(source, false);
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!from.isOpen())
        return {}; // its source's error says why
    SqliteStatement::finalizeAll(name);
    db.close();
    db.setDatabaseName(from.databaseName());
    db.setConnectOptions(from.connectOptions());
    if (!db.open())
        return QStringLiteral("无法重新打开连接 %1：%2").arg(name, db.lastError().text());
    return {};
}

} // namespace

namespace registry {

void addOpened(const QString &name, const DatabaseOptions &options)
{
    add(name, Entry{QString(), options});
}

void remove(const QString &name)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.order.removeAll(name);
    s.entries.remove(name);
}

} // namespace registry

ConnectionRegistry &ConnectionRegistry::instance()
{
    static ConnectionRegistry registry;
    return registry;
}

QString ConnectionRegistry::suspendAll()
{
    emit aboutToSuspend();
    State &s = state();
    QStringList names;
    {
        QMutexLocker locker(&s.lock);
        s.suspended = true;
        while (s.workers > 0)
            s.changed.wait(&s.lock);
        names = s.order;
    }
    // Copies before the connections they copy.
    QStringList failed;
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        if (const QString error = suspendOne(*it); !error.isEmpty())
            failed << error;
    }
    return failed.join(QStringLiteral("；"));
}

QString ConnectionRegistry::reopenAll()
{
    State &s = state();
    QStringList names;
    QHash<QString, Entry> entries;
    {
        QMutexLocker locker(&s.lock);
        names = s.order;
        entries = s.entries;
    }
    QStringList errors;
    auto note = [&errors](const QString &error) {
        if (!error.isEmpty() && !errors.contains(error))
            errors << error;
    };
    for (const QString &name : std::as_const(names)) {
        const Entry &entry = entries[name];
        if (entry.source.isEmpty())
            note(openConnection(entry.options, name));
    }
    for (const QString &name : std::as_const(names)) {
        const Entry &entry = entries[name];
        if (!entry.source.isEmpty())
            note(reopenCopy(name, entry.source));
    }
    {
        QMutexLocker locker(&s.lock);
        s.suspended = false;
        s.changed.wakeAll();
    }
    emit reopened();
    return errors.join(QLatin1Char('\n'));
}

bool ConnectionRegistry::isSuspended() const
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.suspended;
}

QStringList ConnectionRegistry::names() const
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.order;
}

QString openCopy(const QString &source, const QString &name)
{
    if (ConnectionRegistry::instance().isSuspended())
        return QStringLiteral("数据库正在恢复，请稍后再试。");
    const QSqlDatabase from = QSqlDatabase::database(source, false);
    if (!from.isOpen())
        return QStringLiteral("数据库连接 %1 没有打开。").arg(source);
    if (QSqlDatabase::contains(name))
        closeConnection(name);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(from, name);
        if (!db.open())
            error = db.lastError().text();
    }
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        return error;
    }
    add(name, Entry{source, {}});
    return {};
}

WorkerConnection::WorkerConnection(const QString &source)
{
    static QAtomicInt counter;
    m_name = source + QStringLiteral(".worker%1").arg(counter.fetchAndAddRelaxed(1));
    State &s = state();
    {
        QMutexLocker locker(&s.lock);
        while (s.suspended)
            s.changed.wait(&s.lock);
        ++s.workers;
    }
    // A connection belongs to the thread that opened it; the copy by name
    // may be made on any thread.
    QSqlDatabase db = QSqlDatabase::cloneDatabase(source, m_name);
    if (!db.open())
        m_error = db.lastError().text();
}

WorkerConnection::~WorkerConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    State &s = state();
    QMutexLocker locker(&s.lock);
    --s.workers;
    s.changed.wakeAll();
}

QSqlDatabase WorkerConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

} // namespace tesvane::data
