#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace tesvane::data {

// One row of 单价表 (a common unit price). Read back, sizes and price are as
// the engine returns them; a null QVariant is an empty column. The key
// names the row itself (the table has no key column), so a change reaches
// exactly the entry that was read.
struct PriceRow
{
    QVariant key;
    QString kind; // names::logPriceKind or sawnPriceKind
    QVariant length;
    QVariant width; // width (sawn timber) or diameter (logs)
    QVariant height;
    QVariant price;
};

// Reads and writes 单价表 on one connection by bound parameters. Values to
// write are column values (see columnValue); a null one empties its column.
// Writes run inside the caller's transaction and give the rows written:
// 0 when none, -1 when the engine refused (*error says why).
class UnitPriceTable
{
public:
    explicit UnitPriceTable(QSqlDatabase db);

    QSqlDatabase database() const { return m_db; }

    // The entries of one kind in the order the engine returns them.
    QString list(const QString &kind, QList<PriceRow> *rows) const;

    // The entries of the kind with these sizes, in the engine's order:
    // logs match on length and width, sawn timber (withHeight) on the
    // height as well.
    QString findSized(const PriceRow &sizes, bool withHeight, QList<PriceRow> *rows) const;
    // The price of the first of those entries as a number (an empty price
    // reads 0), reading no further: the editor's lookup at every keystroke.
    // *found false when there is none.
    QString firstPrice(const PriceRow &sizes, bool withHeight, double *price, bool *found) const;

    int insert(const PriceRow &row, QString *error);
    // Writes sizes and price into the entry with row.key; the kind stays.
    int update(const PriceRow &row, QString *error);
    int remove(const QVariant &key, QString *error);

private:
    QSqlDatabase m_db;
    QString m_selectColumns; // the row key first
    QString m_keyMatches;
};

} // namespace tesvane::data
