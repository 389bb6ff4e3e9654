#pragma once

#include "rules/Fixed4.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tesvane::data {

// What statistics can be grouped by. The set is fixed: each field maps to
// one fixed SQL expression, so nothing the user types reaches the SQL text.
enum class StatsGroup {
    Customer, // 客户名称 of the order
    Species,  // 材种 of the line (not of the order header)
    Month,    // yyyy-MM of 检尺日期
    Kind,     // 订单类型
    Handler,  // 经手人
};

enum class StatsKind {
    All,
    Log,  // 原木订单
    Sawn, // 锯材订单
};

// Which stored lines the figures cover, and how they are grouped.
struct StatsSelection
{
    QDate from; // 检尺日期 from this day on; null: no lower bound
    QDate to;   // up to and including this day; null: no upper bound
    StatsKind kind = StatsKind::All;
    QString customer; // exact 客户名称; empty: every customer
    QString species;  // exact 材种 of the line; empty: every species
    QString handler;  // exact 经手人; empty: every handler
    QList<StatsGroup> groups; // none, one or two levels
    bool operator==(const StatsSelection &) const = default;
};

// The figures of one group (or of all lines together).
struct StatsFigures
{
    qint64 orders = 0; // distinct orders
    qint64 pieces = 0;
    rules::Fixed4 volume;
    rules::Fixed4 value;

    bool operator==(const StatsFigures &) const = default;
};

struct StatsGroupRow
{
    QStringList values; // one per group field, in the selection's order
    StatsFigures figures;

    bool operator==(const StatsGroupRow &) const = default;
};

struct StatsRows
{
    QList<StatsGroupRow> rows; // sorted by the group values (code-point order)
    StatsFigures total;
};

// One stored order as a group's order list and the customer statement show
// it, with figures summed from its lines.
struct StatsOrder
{
    QString date;   // 检尺日期
    QString number; // 检尺码单号
    QString kind;   // 订单类型
    QString customer;
    QString handler;
    StatsFigures figures; // orders is 1

    bool operator==(const StatsOrder &) const = default;
};

// A statement in the connection's SQL with the values for its named
// placeholders.
struct BoundStatement
{
    QString sql;
    QList<QPair<QString, QVariant>> values; // placeholder (":from") and value
};

// Code-point order of texts, as SQLite's default ORDER BY compares them.
bool codePointLess(const QString &a, const QString &b);

// The statistics reads across order headers (码单表) and their lines: the
// grouped figures, a group's orders, and the stored texts the filters offer.
// Where the database keeps per-order summaries (see OrderSummaries.h) the
// figures come from them, else from the lines themselves; both give the
// same numbers. Sums are exact, as the editor's footers. Every method gives
// an empty text on success, else the engine's message. Safe to use on any
// thread with a connection that belongs to that thread.
class StatsReads
{
public:
    explicit StatsReads(QSqlDatabase db) : m_db(std::move(db)) {}

    QString grouped(const StatsSelection &selection, StatsRows *result) const;
    // The same figures always summed from the lines, bypassing the
    // summaries: the yardstick the summaries are checked against.
    QString groupedFromLines(const StatsSelection &selection, StatsRows *result) const;

    // The orders whose lines the selection covers and whose group values
    // are groupValues (one per group; fewer values leave the remaining
    // levels open), in date then number order, with the figures of the
    // covered lines.
    QString orders(const StatsSelection &selection, const QStringList &groupValues,
                   QList<StatsOrder> *orders) const;

    // The texts stored in the headers' column, in code-point order, empty
    // ones left out. (The species are the headers', not the lines': reading
    // every line's would take long in a big database.)
    enum class HeaderText { Customer, Species, Handler };
    QString storedTexts(HeaderText column, QStringList *texts) const;

    // The grouped statement over the lines themselves, as the plain way of
    // getting the figures; the benchmark steps it through the engine to
    // compare.
    BoundStatement lineLevelStatement(const StatsSelection &selection) const;

private:
    QString run(const StatsSelection &selection, bool fromSummaries, StatsRows *result) const;

    QSqlDatabase m_db;
};

} // namespace tesvane::data
