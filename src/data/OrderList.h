#pragma once

#include "Names.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <memory>

namespace tesvane::data {

class SqliteStatement;

// Statements of the main list of order headers. Every list is in 序号 order,
// the order the headers were stored in: an engine's own order (PostgreSQL
// moves a changed row to the end) would shuffle the list after every save.
namespace orderlist {

inline const QString allStatement =
    QStringLiteral("SELECT * FROM [%1] ORDER BY [%2]").arg(names::orderTable, names::orderSerial);
// The list the main window starts with: all of them.
inline const QString startupStatement = allStatement;
// The search text is bound twice (:number and :customer), wrapped in "%":
// "%" and "_" typed by the user still act as wildcards, a quote is just a
// character.
inline const QString searchStatement =
    QStringLiteral("SELECT * FROM [%1] WHERE ([%2] LIKE :number) OR ([%3] LIKE :customer) "
                   "ORDER BY [%4]")
        .arg(names::orderTable, names::orderNumber, names::customer, names::orderSerial);

} // namespace orderlist

// Takes the values of the rows the main list reads, column after column.
class OrderListSink
{
public:
    virtual ~OrderListSink() = default;
    virtual void null() = 0;
    virtual void integer(qint64 value) = 0;
    virtual void real(double value) = 0;
    virtual void utf8Text(const char *text, qsizetype bytes) = 0;
    virtual void text(const QString &value) = 0;
    virtual void other(const QVariant &value) = 0;
};

// The main list's rows of 码单表, read a few at a time as the grid needs
// them. On SQLite they come straight from the engine (see SqliteStatement);
// on a server through Qt's driver.
class OrderList
{
public:
    explicit OrderList(QSqlDatabase db);
    ~OrderList();
    OrderList(const OrderList &) = delete;
    OrderList &operator=(const OrderList &) = delete;

    // Starts a list; empty text, or the engine's message (the list is then
    // at its end).
    QString openStartup();
    QString openAll();
    // Orders whose number or customer contains the text.
    QString openSearch(const QString &text);

    // The columns of the list, once open.
    QSqlRecord columns() const { return m_columns; }
    // Reads up to maxRows rows into the sink, columns() values each; the
    // number read. Fewer means the end, or an error (error()).
    int read(int maxRows, OrderListSink &sink);
    bool atEnd() const { return m_atEnd; }
    QString error() const { return m_error; }
    // Lets go of the engine's result.
    void close();

private:
    QString open(const QString &statementTemplate, const QString *searchPattern);
    // Past the last row: the result goes, the columns stay.
    void finish();

    QSqlDatabase m_db;
    std::unique_ptr<SqliteStatement> m_statement;
    QSqlQuery m_query;
    QSqlRecord m_columns;
    bool m_atEnd = true;
    QString m_error;
};

} // namespace tesvane::data
