#pragma once

#include "stats/StatsTable.h"

#include <QAbstractTableModel>

namespace tesvane::stats {

// The statistics table of the window: texts formatted exactly (a double
// would show six significant digits), 材积 and 价值 with thousands
// separators, sortable by a click on a column title while the total row
// stays last (and, with two levels, each first-level group's rows stay
// together above their subtotal).
class StatsTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // subtotals: see statsTable.
    void setResult(const StatsResult &result, const QList<GroupField> &groups,
                   const QList<GroupRow> &subtotals = {});
    // No figures at all: no rows, no columns.
    void clear();
    bool isEmpty() const { return m_table.rows.isEmpty(); }
    const StatsResult &result() const { return m_result; }
    const QList<GroupField> &groups() const { return m_groups; }
    // The rows in their current order, the total last: what the exports
    // write (plain decimal texts).
    StatsTable table() const;

    // The group values of a row: all of a group row's, the first-level value
    // of a subtotal row, an empty list for the total row.
    QStringList groupValues(int row) const;
    bool isTotalRow(int row) const { return kind(row) == StatsRowKind::Total; }
    bool isSubtotalRow(int row) const { return kind(row) == StatsRowKind::Subtotal; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    StatsRowKind kind(int row) const;

    StatsResult m_result;
    QList<GroupField> m_groups;
    StatsTable m_table;
    QList<int> m_resultRow; // per table row: its row in m_result, or -1
};

} // namespace tesvane::stats
