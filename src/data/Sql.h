#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace tesvane::data {

// Turns a statement template into the connection's SQL: every [name] becomes
// the identifier quoted by the driver, so one template serves SQLite and
// PostgreSQL. Templates never carry outside text; that goes in as bound
// parameters (placeholders must be ASCII: ":len", not ":长").
QString sql(const QSqlDatabase &db, const QString &statementTemplate);

// A name of Names.h as a statement template writes it: [name]; a list of
// them separated by commas.
QString bracketed(const QString &name);
QString bracketedList(const QStringList &names);

// Prepares a template on the connection; false (and the engine's message in
// *error) when the engine refuses it.
bool prepare(QSqlQuery &query, const QString &statementTemplate, QString *error);

// Runs a prepared query; false and the engine's message on failure.
bool exec(QSqlQuery &query, QString *error);

// Runs a statement that takes no values (a layout change); empty text on
// success, else the engine's message.
QString execute(const QSqlDatabase &db, const QString &statementTemplate);

// Values for the placeholders of a statement.
using Bindings = QList<std::pair<QString, QVariant>>;

// Prepares a template on the query's connection, binds the values and runs
// it; false and the engine's message on failure.
bool run(QSqlQuery &query, const QString &statementTemplate, const Bindings &bindings,
         QString *error);

// Runs a select forward-only and hands each row to eachRow in turn; empty
// text on success, else the engine's message (also when reading a row
// fails part way).
QString forEachRow(const QSqlDatabase &db, const QString &statementTemplate,
                   const Bindings &bindings, const std::function<void(const QSqlQuery &row)> &eachRow);

// Runs a write: the number of rows it changed (0 when none), or -1 and the
// engine's message when it was refused.
int runWrite(const QSqlDatabase &db, const QString &statementTemplate, const Bindings &bindings,
             QString *error);

// An empty number binds a null of a REAL column's type: PostgreSQL has to
// know it.
QVariant realOrNull(const QVariant &value);
// An empty text binds a null text.
QVariant textOrNull(const QString &text);

// How a typed text is stored in a numeric column.
enum class NumberColumn {
    Real,     // floating point
    Integer,  // 32-bit whole number
    Currency, // fixed point with four decimals
};

// The value a typed text is stored as in a numeric column: a double for
// Real, a qlonglong for Integer, a double rounded to four decimals for
// Currency. An empty (or blank) text gives a null value. A text that is not
// a number, or not a whole 32-bit number for an Integer column, gives no
// value and *error says which text was wrong: SQLite would otherwise store
// such text silently as text.
std::optional<QVariant> columnValue(const QString &text, NumberColumn column, QString *error);

// Binds a typed text for a numeric column by columnValue; an empty text
// binds a null of the column's type. A refused text binds nothing and gives
// false and *error.
[[nodiscard]] bool bindNumberText(QSqlQuery &query, const QString &placeholder,
                                  const QString &text, NumberColumn column, QString *error);

// What the user is told when a write waited its turn behind another
// writer for longer than the connection's wait: nothing was written.
// The engine's words follow after "详情：".
QString waitedTooLongMessage(const QString &engineText);

// Rolls back unless committed: every write runs inside one. It begins (and
// commits) only while the connection's database file is still the one it
// opened; otherwise it stays inactive and errorText() says why.
// It begins as a writer (SqlDialect::beginWriteStatements): while another
// connection, window, command or copy of the program writes, it waits for
// it to finish, up to the connection's wait; past that it stays inactive,
// waitedTooLong() is true and errorText() says so in the user's words.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    QString errorText() const { return m_error; }
    bool waitedTooLong() const { return m_waitedTooLong; }
    bool commit();

private:
    QSqlDatabase m_db;
    bool m_active = false;
    bool m_waitedTooLong = false;
    QString m_error;
};

// Runs a write of its own (one statement, say) inside a Transaction: empty
// text when it is stored, else why not. write returns false and sets
// *error when the engine refused it.
QString writeInTransaction(QSqlDatabase db, const std::function<bool(QString *error)> &write);

} // namespace tesvane::data
