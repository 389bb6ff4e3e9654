#pragma once

#include "StatsFilter.h"
#include "rules/Fixed4.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QPair>
#include <QVariant>

namespace tesvane::stats {

// The figures of one group (or of all lines together).
struct Figures
{
    qint64 orders = 0; // distinct orders
    qint64 pieces = 0;
    rules::Fixed4 volume;
    rules::Fixed4 value;
};

struct GroupRow
{
    QStringList values; // one per group field, in the filter's order
    Figures figures;
};

struct StatsResult
{
    QList<GroupRow> rows; // sorted by the group values (code-point order)
    Figures total;
};

// The statement runStatistics runs for a filter, in the connection's SQL,
// with the values bound to its named placeholders. The benchmark runs the
// same text through the SQLite C API to compare.
struct BoundStatement
{
    QString sql;
    QList<QPair<QString, QVariant>> values; // placeholder (":from") and value
};
BoundStatement statisticsStatement(const QSqlDatabase &db, const StatsFilter &filter);

// Runs the statistics of the filter over the stored lines joined to their
// order headers: one statement with bound parameters (plus a line-by-line
// pass in the rare case that a line holds a value SQL would sum
// differently from the editor). Sums are exact, as the editor's footers.
// Returns an empty text on success, else the engine's message. Safe to call
// on any thread with a connection that belongs to that thread.
QString runStatistics(const QSqlDatabase &db, const StatsFilter &filter, StatsResult *result);

// One stored order as a group's order list and the customer statement show
// it, with figures summed from its lines.
struct OrderRow
{
    QString date;   // 检尺日期
    QString number; // 检尺码单号
    QString kind;   // 订单类型
    QString customer;
    QString handler;
    Figures figures; // orders is 1
};

// The orders whose lines the filter covers and whose group values are
// groupValues (one per filter group; fewer values leave the remaining
// levels open), in date then number order, with the figures of the
// covered lines. Empty text on success, else the engine's message.
QString listOrders(const QSqlDatabase &db, const StatsFilter &filter,
                   const QStringList &groupValues, QList<OrderRow> *orders);

// Share of part in whole in percent with one decimal ("45.2"); "0.0" when
// the whole is zero.
QString shareText(rules::Fixed4 part, rules::Fixed4 whole);

// Code-point order of texts, as SQLite's default ORDER BY compares them.
bool codePointLess(const QString &a, const QString &b);

} // namespace tesvane::stats
