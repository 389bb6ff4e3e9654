#include "StatsTableModel.h"

#include <QFont>
#include <algorithm>
#include <numeric>

namespace tesvane::stats {

void StatsTableModel::setResult(const StatsResult &result, const QList<GroupField> &groups)
{
    beginResetModel();
    m_result = result;
    m_groups = groups;
    m_table = statsTable(m_result, m_groups);
    endResetModel();
}

StatsTable StatsTableModel::table() const
{
    return m_table;
}

QStringList StatsTableModel::groupValues(int row) const
{
    if (row < 0 || row >= int(m_result.rows.size()))
        return {};
    return m_table.rows[row].mid(0, m_groups.size());
}

int StatsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int StatsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.titles.size());
}

QVariant StatsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_table.rows[index.row()].value(index.column());
    if (role == Qt::TextAlignmentRole)
        return int(index.column() < m_table.groupColumns ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::FontRole && isTotalRow(index.row())) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

QVariant StatsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_table.titles.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void StatsTableModel::sort(int column, Qt::SortOrder order)
{
    if (m_table.rows.size() < 2 || column < 0 || column >= m_table.titles.size())
        return;
    beginResetModel();
    const int groups = m_table.groupColumns;
    const auto key = [column, groups](const QStringList &row) { return row.value(column); };
    auto less = [&](const QStringList &a, const QStringList &b) {
        if (column < groups)
            return codePointLess(key(a), key(b));
        // Figures are plain decimal texts; compare them as numbers.
        return key(a).toDouble() < key(b).toDouble();
    };
    // The total row stays last; groups and their texts move together.
    QList<int> positions(m_result.rows.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? less(m_table.rows[a], m_table.rows[b])
                                           : less(m_table.rows[b], m_table.rows[a]);
    });
    StatsResult sorted = m_result;
    StatsTable table = m_table;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        sorted.rows[i] = m_result.rows[positions[i]];
        table.rows[i] = m_table.rows[positions[i]];
    }
    m_result = sorted;
    m_table = table;
    endResetModel();
}

} // namespace tesvane::stats
