#include "SqlDialect.h"

#include <QFileInfo>
#include <QSqlError>
#include <QStringList>
#include <QUrl>

namespace tesvane::data {

SqlDialect::SqlDialect(const QString &driverName) : m_server(driverName == postgresDriver) {}

SqlDialect::SqlDialect(const QSqlDatabase &db) : SqlDialect(db.driverName()) {}

QString SqlDialect::autoKeyType() const
{
    return m_server ? QStringLiteral("SERIAL PRIMARY KEY")
                    : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString SqlDialect::realType() const
{
    return m_server ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
}

QString SqlDialect::currencyType() const
{
    // On SQLite NUMERIC affinity keeps whole numbers as integers and the rest
    // as REAL; values are rounded to four decimals before they are written.
    return QStringLiteral("NUMERIC(19,4)");
}

QString SqlDialect::rowKey() const
{
    return m_server ? QStringLiteral("CAST(ctid AS TEXT)") : QStringLiteral("rowid");
}

QString SqlDialect::rowKeyMatches(const QString &placeholder) const
{
    return m_server ? QStringLiteral("ctid = CAST(%1 AS TID)").arg(placeholder)
                    : QStringLiteral("rowid = %1").arg(placeholder);
}

QString SqlDialect::holdsNumberAnd(const QString &column) const
{
    return m_server ? QString()
                    : QStringLiteral("typeof(%1) IN ('integer', 'real') AND ").arg(column);
}

QString SqlDialect::holdsIntegerOrNull(const QString &column) const
{
    return m_server ? QStringLiteral("1 = 1")
                    : QStringLiteral("(%1 IS NULL OR typeof(%1) = 'integer')").arg(column);
}

namespace sqlitefile {

QString setJournalMode(const QString &mode)
{
    static const QStringList modes = {QStringLiteral("delete"), QStringLiteral("truncate"),
                                      QStringLiteral("persist"), QStringLiteral("memory"),
                                      QStringLiteral("wal"), QStringLiteral("off")};
    const QString name = mode.toLower();
    return modes.contains(name) ? QStringLiteral("PRAGMA journal_mode=%1").arg(name) : QString();
}

void setImmutableReadOnly(QSqlDatabase &db, const QString &path)
{
    // A file: URI, percent-encoded by QUrl, so any file name is taken as it is.
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                       + QStringLiteral("?immutable=1"));
    db.setConnectOptions(QStringList{sqliteoptions::busyTimeout, sqliteoptions::readOnly,
                                     sqliteoptions::uri}
                             .join(QLatin1Char(';')));
}

} // namespace sqlitefile

QString SqlDialect::fileVersionRead() const
{
    return QStringLiteral("PRAGMA user_version");
}

QString SqlDialect::fileVersionWrite(int version) const
{
    return QStringLiteral("PRAGMA user_version = %1").arg(version);
}

QString SqlDialect::catalogueProbe() const
{
    return m_server ? QStringLiteral("SELECT 1") : sqlitefile::readCatalogue;
}

QString SqlDialect::concurrentReadersStatement() const
{
    return m_server ? QString() : sqlitefile::walJournal;
}

QString SqlDialect::fileListStatement() const
{
    return m_server ? QString() : QStringLiteral("PRAGMA database_list");
}

QString SqlDialect::mainSchemaName() const
{
    return QStringLiteral("main");
}

namespace {
// The server's lock that writers of the order database queue for ("tesv").
constexpr qint64 writersLockKey = 0x74657376;
// SQLite's result codes for a database another connection holds (the low
// byte of an extended code).
constexpr int sqliteBusy = 5;
constexpr int sqliteLocked = 6;
// PostgreSQL's SQLSTATE for a lock not obtained within lock_timeout.
const QString serverLockNotAvailable = QStringLiteral("55P03");
} // namespace

QStringList SqlDialect::beginWriteStatements() const
{
    if (m_server)
        return {QStringLiteral("BEGIN"),
                QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(writersLockKey)};
    return {QStringLiteral("BEGIN IMMEDIATE")};
}

QString SqlDialect::waitForWritersStatement(int ms) const
{
    return m_server ? QStringLiteral("SET lock_timeout = %1").arg(qMax(0, ms)) : QString();
}

bool SqlDialect::isBusy(const QSqlError &error) const
{
    const QString code = error.nativeErrorCode();
    if (m_server)
        return code == serverLockNotAvailable;
    bool number = false;
    const int result = code.toInt(&number) & 0xff;
    return number && (result == sqliteBusy || result == sqliteLocked);
}

QString SqlDialect::rowTrigger(const QString &name, const QString &event, const QString &table,
                               const QString &statements) const
{
    if (m_server)
        return {};
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 FOR EACH ROW BEGIN %4 END")
        .arg(name, event, table, statements);
}

} // namespace tesvane::data
