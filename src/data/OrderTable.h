#pragma once

#include "LineSums.h"
#include "Sql.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace tesvane::data {

// A stored row of 码单表: the columns an order's save writes. The sums are column values
// (see columnValue); the date is the stored text (names::dateFormat).
struct StoredHeaderRow
{
    QString kind; // names::logOrder or sawnOrder; never rewritten
    QString number;
    QString customer;
    QString handler;
    QString species;
    QString date;
    QVariant pieces;
    QVariant volume;
    QVariant value;
};

// The headers a list shows and what their lines add up to.
struct ListTotals
{
    qint64 orders = 0;
    LineSums sums; // of the headers' 根数, 材积 and 价值
};

// A column of 码单表 whose stored names the editor offers while typing.
enum class NameColumn { Customer, Handler, Species };

// Reads and writes 码单表 (order headers) on one connection by bound
// parameters. Writes run inside the caller's transaction and give the rows
// written: 0 when none, -1 when the engine refused (*error says why).
class OrderTable
{
public:
    explicit OrderTable(QSqlDatabase db) : m_db(std::move(db)) {}

    // The whole header with this number; *found false when there is none.
    // More than one header with it (an older layout) is an error naming it.
    QString readRecord(const QString &number, QSqlRecord *record, bool *found) const;

    // Whether any header or line carries the number.
    bool numberInUse(const QString &number, bool *taken, QString *error) const;

    // The distinct non-empty names stored in a column, the most recently
    // stored order's first.
    QString recentNames(NameColumn column, QStringList *names) const;

    // The totals of all headers, or of those the main list's search for
    // searchText finds (the text as the search binds it, already trimmed).
    QString allTotals(ListTotals *totals) const;
    QString searchTotals(const QString &searchText, ListTotals *totals) const;

    int insert(const StoredHeaderRow &row, QString *error);
    // Rewrites the header stored under key with every column but 订单类型.
    int rewrite(const QString &key, const StoredHeaderRow &row, QString *error);
    // Writes the header's 根数, 材积 and 价值 from the sums of the order's
    // stored lines, nothing else: lines written by others (phones) count.
    bool rewriteSumsFromLines(const QString &number, QString *error);
    // The header only; its lines are LineTable::removeOrder's.
    bool remove(const QString &number, QString *error);

private:
    QString readTotals(const QString &statementTemplate, const Bindings &bindings,
                       ListTotals *totals) const;

    QSqlDatabase m_db;
};

} // namespace tesvane::data
