#include "SqliteStatement.h"

#include "Sql.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <sqlite3.h>

namespace tesvane::data {

namespace {

// The statements of each connection: those in use, and those prepared
// before and idle now, kept by their text for the next use (preparing a
// select of a wide table costs as much as reading fifty of its rows).
// Connections of other threads (a statistics worker's) have statements
// too, hence the lock.
struct ConnectionStatements
{
    QSet<SqliteStatement *> live;
    QMultiHash<QByteArray, sqlite3_stmt *> idle;
};
QMutex registryLock;
QHash<QString, ConnectionStatements> &registry()
{
    static QHash<QString, ConnectionStatements> statements;
    return statements;
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

} // namespace

SqliteStatement::SqliteStatement(const QSqlDatabase &db, const QString &statementTemplate,
                                 QString *error)
    : m_connection(db.connectionName())
{
    sqlite3 *handle = db.isOpen() ? handleOf(db) : nullptr;
    if (!handle) {
        m_error = QStringLiteral("数据库连接没有打开。");
        if (error)
            *error = m_error;
        return;
    }
    m_text = sql(db, statementTemplate).toUtf8();
    QMutexLocker lock(&registryLock);
    ConnectionStatements &statements = registry()[m_connection];
    m_statement = statements.idle.take(m_text);
    if (m_statement && sqlite3_db_handle(m_statement) != handle) {
        // Left from a handle since closed by someone else: not ours to use.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
    if (!m_statement
        && sqlite3_prepare_v2(handle, m_text.constData(), int(m_text.size()), &m_statement, nullptr)
               != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        if (error)
            *error = m_error;
        return;
    }
    statements.live.insert(this);
}

SqliteStatement::~SqliteStatement()
{
    QMutexLocker lock(&registryLock);
    if (!m_statement)
        return;
    auto it = registry().find(m_connection);
    if (it == registry().end()) {
        finalize();
        return;
    }
    it->live.remove(this);
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    it->idle.insert(m_text, m_statement);
    m_statement = nullptr;
}

void SqliteStatement::finalize()
{
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

void SqliteStatement::finalizeAll(const QString &connectionName)
{
    QMutexLocker lock(&registryLock);
    const ConnectionStatements statements = registry().take(connectionName);
    for (SqliteStatement *statement : statements.live)
        statement->finalize();
    for (sqlite3_stmt *idle : statements.idle)
        sqlite3_finalize(idle);
}

bool SqliteStatement::bind(int parameter, const QString &text)
{
    if (!m_statement)
        return false;
    const QByteArray bytes = text.toUtf8();
    return sqlite3_bind_text(m_statement, parameter, bytes.constData(), int(bytes.size()),
                             SQLITE_TRANSIENT)
           == SQLITE_OK;
}

bool SqliteStatement::bind(int parameter, qint64 number)
{
    return m_statement && sqlite3_bind_int64(m_statement, parameter, number) == SQLITE_OK;
}

bool SqliteStatement::bind(int parameter, double number)
{
    return m_statement && sqlite3_bind_double(m_statement, parameter, number) == SQLITE_OK;
}

bool SqliteStatement::bind(const char *name, const QVariant &value)
{
    if (!m_statement)
        return false;
    const int parameter = sqlite3_bind_parameter_index(m_statement, name);
    if (parameter == 0)
        return false;
    // As Qt's driver: a null text is NULL, not an empty text.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull()))
        return bindNull(parameter);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return bind(parameter, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(parameter, value.toDouble());
    default:
        return bind(parameter, value.toString());
    }
}

qint64 SqliteStatement::integer(int column) const
{
    return m_statement ? sqlite3_column_int64(m_statement, column) : 0;
}

QVariant SqliteStatement::value(int column) const
{
    if (!m_statement)
        return {};
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                 sqlite3_column_bytes(m_statement, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    default:
        return {};
    }
}

double SqliteStatement::real(int column) const
{
    return m_statement ? sqlite3_column_double(m_statement, column) : 0;
}

bool SqliteStatement::bindNull(int parameter)
{
    return m_statement && sqlite3_bind_null(m_statement, parameter) == SQLITE_OK;
}

bool SqliteStatement::next()
{
    if (!m_statement)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
    // Done: reset at once, so that no read lock outlives the rows.
    sqlite3_reset(m_statement);
    return false;
}

void SqliteStatement::reset()
{
    if (m_statement)
        sqlite3_reset(m_statement);
    m_error.clear();
}

QString forEachFileRow(const QSqlDatabase &db, const QString &statementTemplate,
                       const QList<std::pair<QString, QVariant>> &bindings,
                       const std::function<void(const SqliteStatement &row)> &eachRow)
{
    QString error;
    SqliteStatement select(db, statementTemplate, &error);
    if (!select.isValid())
        return error;
    for (const auto &[placeholder, value] : bindings) {
        if (!select.bind(placeholder.toLatin1().constData(), value))
            return QStringLiteral("无法绑定查询条件 %1。").arg(placeholder);
    }
    while (select.next())
        eachRow(select);
    return select.error();
}

} // namespace tesvane::data
