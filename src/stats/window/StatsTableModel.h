#pragma once

#include "stats/StatsTable.h"

#include <QAbstractTableModel>

namespace tesvane::stats {

// The statistics table of the window: texts formatted exactly (a double
// would show six significant digits), sortable by a click on a column
// title while the total row stays last.
class StatsTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setResult(const StatsResult &result, const QList<GroupField> &groups);
    const StatsResult &result() const { return m_result; }
    const QList<GroupField> &groups() const { return m_groups; }
    // The rows in their current order, the total last: what the exports write.
    StatsTable table() const;

    // The group values of a row, or an empty list for the total row.
    QStringList groupValues(int row) const;
    bool isTotalRow(int row) const { return row == int(m_result.rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    StatsResult m_result;
    QList<GroupField> m_groups;
    StatsTable m_table;
};

} // namespace tesvane::stats
