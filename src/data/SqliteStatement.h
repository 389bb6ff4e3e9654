#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

struct sqlite3_stmt;

namespace tesvane::data {

// A statement run through the SQLite C API on the handle of one of the
// program's connections: Qt's driver turns every text into a QVariant of
// UTF-16 and allocates it, which is most of the time a long list takes.
//
// A statement done with is kept prepared for the next one of the same text
// on the same connection. SQLite cannot close a handle while a statement of
// it is alive, so every such statement, in use or kept, is known by its
// connection's name and finalized before that connection is suspended,
// closed or opened again (see Connection.h): a reader that meets a
// finalized statement sees the end of its rows. Connections that use these
// statements are therefore closed through Connection.h, never by Qt alone.
class SqliteStatement
{
public:
    // Prepares the statement template (see Sql.h) on the connection; on
    // failure isValid() is false and *error says why. The connection must
    // be an open SQLite one (SqlDialect::isFile()).
    SqliteStatement(const QSqlDatabase &db, const QString &statementTemplate, QString *error);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // False once finalized (the connection was suspended or closed).
    bool isValid() const { return m_statement != nullptr; }
    sqlite3_stmt *get() const { return m_statement; }

    // Binds a text to the 1-based parameter; false when finalized.
    bool bind(int parameter, const QString &text);
    bool bind(int parameter, qint64 number);
    bool bind(int parameter, double number);
    bool bindNull(int parameter);
    // Binds to a named placeholder (":len") as Qt's driver binds the value:
    // null as NULL, numbers as numbers, the rest as text.
    bool bind(const char *name, const QVariant &value);
    // A column of the current row.
    qint64 integer(int column) const;
    double real(int column) const;
    // The value as Qt's driver gives it: qlonglong, double, QString, a
    // QByteArray for a blob, or null.
    QVariant value(int column) const;
    // Steps to the next row: true for a row; false at the end, on an
    // error (error() not empty) and once finalized.
    bool next();
    // Back before the first row, bindings kept.
    void reset();
    QString error() const { return m_error; }

    // Finalizes every statement of the connection (see above).
    static void finalizeAll(const QString &connectionName);

private:
    void finalize();

    QString m_connection;
    QByteArray m_text;
    sqlite3_stmt *m_statement = nullptr;
    QString m_error;
};

// Runs a select on an SQLite connection with the values bound to its
// named placeholders and hands each row to eachRow; empty text on success,
// else the engine's message (also when reading a row fails part way).
QString forEachFileRow(const QSqlDatabase &db, const QString &statementTemplate,
                       const QList<std::pair<QString, QVariant>> &bindings,
                       const std::function<void(const SqliteStatement &row)> &eachRow);

} // namespace tesvane::data
