#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace tesvane::data {

// The columns of 码单表 an order's save writes. The sums are column values
// (see columnValue); the date is the stored text (names::dateFormat).
struct HeaderRow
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

    int insert(const HeaderRow &row, QString *error);
    // Rewrites the header stored under key with every column but 订单类型.
    int rewrite(const QString &key, const HeaderRow &row, QString *error);
    // The header only; its lines are LineTable::removeOrder's.
    bool remove(const QString &number, QString *error);

private:
    QSqlDatabase m_db;
};

} // namespace tesvane::data
