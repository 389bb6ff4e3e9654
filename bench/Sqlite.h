#pragma once

#include <QString>
#include <sqlite3.h>

// The engine's C API with as little around it as possible: the baselines
// measure what SQLite itself needs for a piece of work.
namespace tesvane::bench::sqlite {

class Connection
{
public:
    explicit Connection(const QString &path);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return m_db; }
    bool ok() const { return m_db != nullptr && m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Runs statements without results; false (and error()) on failure.
    bool exec(const char *statements);

private:
    sqlite3 *m_db = nullptr;
    QString m_error;
};

// A prepared statement, reset and cleared for each use.
class Statement
{
public:
    Statement(const Connection &db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool ok() const { return m_stmt != nullptr; }
    QString error() const { return m_error; }
    sqlite3_stmt *get() const { return m_stmt; }

    void reset();
    void bind(int index, const QString &text);
    void bind(int index, double value) { sqlite3_bind_double(m_stmt, index, value); }
    void bind(int index, qint64 value) { sqlite3_bind_int64(m_stmt, index, value); }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(m_stmt); }
    // Steps to the end; false on an error.
    bool run();

    double real(int column) const { return sqlite3_column_double(m_stmt, column); }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    const char *text(int column) const
    {
        return reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    }
    int columns() const { return sqlite3_column_count(m_stmt); }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
};

} // namespace tesvane::bench::sqlite
