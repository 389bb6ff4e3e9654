#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlError;

namespace tesvane::data {

// The Qt drivers of the two engines the order database runs on.
inline const QString sqliteDriver = QStringLiteral("QSQLITE");
inline const QString postgresDriver = QStringLiteral("QPSQL");

// SQLite's connect options (the embedded file and the backup files).
namespace sqliteoptions {
// A writer waits this long for another one (a second window, command or
// copy of the program) to finish, unless the settings say otherwise.
inline constexpr int busyTimeoutMs = 5000;
inline QString busyTimeoutFor(int ms) { return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(ms); }
inline const QString busyTimeout = busyTimeoutFor(busyTimeoutMs);
inline const QString readOnly = QStringLiteral("QSQLITE_OPEN_READONLY");
// The database name is a file: URI (for ?immutable=1).
inline const QString uri = QStringLiteral("QSQLITE_OPEN_URI");
} // namespace sqliteoptions

// What only the embedded SQLite file has: its own statements and checks,
// for opening the file, backups and restores. Fixed texts; nothing from
// outside goes into them.
namespace sqlitefile {
// Every SQLite database file starts with these 16 bytes.
inline const QByteArray header = QByteArray("SQLite format 3\0", 16);
// The first read on a connection: it fails for a file that is no
// database, and for one that stays locked.
inline const QString readCatalogue = QStringLiteral("SELECT count(*) FROM sqlite_master");
// Reads the journal mode (one row: its name).
inline const QString journalMode = QStringLiteral("PRAGMA journal_mode");
// Readers go on while one connection writes.
inline const QString walJournal = QStringLiteral("PRAGMA journal_mode=WAL");
// Out of WAL mode (this needs sole access) the file alone holds the whole
// database.
inline const QString deleteJournal = QStringLiteral("PRAGMA journal_mode=DELETE");
// Once taken, the lock stays with the connection until it closes.
inline const QString exclusiveLocking = QStringLiteral("PRAGMA locking_mode=EXCLUSIVE");
// Changes whenever another connection has committed.
inline const QString dataVersion = QStringLiteral("PRAGMA data_version");
// Rows of problems, or the one row "ok".
inline const QString integrityCheck = QStringLiteral("PRAGMA integrity_check");
// A consistent copy of the database into the file bound to the placeholder.
inline const QString vacuumInto = QStringLiteral("VACUUM INTO ?");

// The statement that sets a journal mode back as journalMode read it;
// empty for a name SQLite does not give.
QString setJournalMode(const QString &mode);

// Makes db open the file at path read-only and as unchanging: SQLite then
// neither makes nor looks at journal or lock files. Only for a file nobody
// writes (a finished backup, a file in a folder nobody may write).
void setImmutableReadOnly(QSqlDatabase &db, const QString &path);
} // namespace sqlitefile

// Everything the program does differently on SQLite (one local file) and
// on a PostgreSQL server, in one place. The texts it gives are fixed SQL:
// a column name passed in is one of ours, never outside input.
class SqlDialect
{
public:
    explicit SqlDialect(const QString &driverName);
    explicit SqlDialect(const QSqlDatabase &db);

    // The database is a local file opened by its path (SQLite), not a server.
    bool isFile() const { return !m_server; }

    // Column types of the schema.
    QString autoKeyType() const;  // auto-number primary key
    QString realType() const;
    QString currencyType() const; // fixed point, four decimals

    // A table without a key column (单价表) names a row by its address:
    // the expression that reads it, and the condition matching it to a
    // bound placeholder.
    QString rowKey() const;
    QString rowKeyMatches(const QString &placeholder) const;

    // Conditions true where a numeric column holds a number (or nothing):
    // SQLite may keep text in a numeric column, PostgreSQL never does.
    // Each ends in " AND " when not empty, to go before another condition.
    QString holdsNumberAnd(const QString &column) const;
    // A whole number or nothing.
    QString holdsIntegerOrNull(const QString &column) const;

    // SQLite hands out rows as they are stepped, so a result read once can
    // be forward-only. PostgreSQL's client holds the whole result after exec
    // and a forward-only result there ends when the next statement runs.
    bool readsRowsAsStepped() const { return !m_server; }

    // An SQLite file keeps the layout version in its header (PRAGMA
    // user_version); a server database in a table of its own.
    bool keepsVersionInFileHeader() const { return !m_server; }
    // Reading and writing the number in the file header. The number is
    // ours: a pragma takes no parameters.
    QString fileVersionRead() const;
    QString fileVersionWrite(int version) const;

    // The first read of a file just opened: it fails for a file that is not
    // a database (or stays locked), before anything is written.
    QString catalogueProbe() const;
    // Readers go on while one connection writes (SQLite's write-ahead log).
    QString concurrentReadersStatement() const;
    // Lists the files of the connection: column 1 the schema name, 2 the
    // file; the main file is the row named mainSchemaName().
    QString fileListStatement() const;
    QString mainSchemaName() const;

    // The statements that begin a write transaction so that it waits its
    // turn behind any other writer, for as long as the connection's wait
    // allows: on SQLite the write lock is taken at the start (a transaction
    // that read first could not wait for it later); on the server one lock
    // of the program's own, held to the end of the transaction, puts the
    // writers in a row, so none of them reads a number another is taking.
    QStringList beginWriteStatements() const;
    // Sets the connection's wait for another writer, once after opening;
    // empty where the connect options set it (SQLite).
    QString waitForWritersStatement(int ms) const;
    // The engine gave up waiting for another writer.
    bool isBusy(const QSqlError &error) const;

    // Per-order summaries of the lines, kept by the database itself in the
    // transaction of every line written (see OrderSummaries.h). A server
    // database sums its lines at every query instead.
    bool keepsOrderSummaries() const { return !m_server; }
    // A trigger run for each row after event ("INSERT", "DELETE",
    // "UPDATE OF [a], [b]") on table, running the statements (each ending
    // in ";"). Empty where the engine keeps no summaries.
    QString rowTrigger(const QString &name, const QString &event, const QString &table,
                       const QString &statements) const;

    // The most characters a VARCHAR(declared) column takes: the server
    // refuses a longer text (and with it the whole save), SQLite keeps any
    // text. 0: no limit.
    int textLimit(int declared) const { return m_server ? declared : 0; }

private:
    bool m_server = false;
};

} // namespace tesvane::data
