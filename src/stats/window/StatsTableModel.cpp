#include "StatsTableModel.h"

#include <QFont>
#include <algorithm>

namespace tesvane::stats {

void StatsTableModel::setResult(const StatsResult &result, const QList<GroupField> &groups,
                                const QList<GroupRow> &subtotals)
{
    beginResetModel();
    m_result = result;
    m_groups = groups;
    m_table = statsTable(m_result, m_groups, subtotals);
    m_resultRow.clear();
    int next = 0;
    for (StatsRowKind rowKind : std::as_const(m_table.kinds))
        m_resultRow << (rowKind == StatsRowKind::Group ? next++ : -1);
    endResetModel();
}

void StatsTableModel::clear()
{
    beginResetModel();
    m_result = {};
    m_groups.clear();
    m_table = {};
    m_resultRow.clear();
    endResetModel();
}

StatsTable StatsTableModel::table() const
{
    return m_table;
}

StatsRowKind StatsTableModel::kind(int row) const
{
    return m_table.kinds.value(row, StatsRowKind::Group);
}

QStringList StatsTableModel::groupValues(int row) const
{
    if (row < 0 || row >= int(m_table.rows.size()) || isTotalRow(row))
        return {};
    const qsizetype count = isSubtotalRow(row) ? 1 : m_groups.size();
    return m_table.rows[row].mid(0, count);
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
    const int figureColumn = index.column() - m_table.groupColumns;
    if (role == Qt::DisplayRole) {
        const QString text = m_table.rows[index.row()].value(index.column());
        return figureColumn >= 0 && isGroupedFigure(figureColumn) ? groupedDigits(text) : text;
    }
    if (role == Qt::TextAlignmentRole)
        return int(figureColumn < 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::FontRole && kind(index.row()) != StatsRowKind::Group) {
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
    const int groups = m_table.groupColumns;
    const auto before = [&](const QString &left, const QString &right) {
        // Figures are plain decimal texts; compare them as numbers.
        return column < groups ? codePointLess(left, right) : left.toDouble() < right.toDouble();
    };
    const auto less = [&](int a, int b) {
        const QString &left = m_table.rows[a][column];
        const QString &right = m_table.rows[b][column];
        return order == Qt::AscendingOrder ? before(left, right) : before(right, left);
    };

    // Blocks that move as one: a first-level group's rows with their
    // subtotal, or a single row where there are no subtotals. The total row
    // stays last.
    struct Block
    {
        QList<int> rows;
        int subtotal = -1;
    };
    QList<Block> blocks;
    const bool withSubtotals = m_table.kinds.contains(StatsRowKind::Subtotal);
    int total = -1;
    for (int row = 0; row < int(m_table.rows.size()); ++row) {
        switch (kind(row)) {
        case StatsRowKind::Total:
            total = row;
            break;
        case StatsRowKind::Subtotal:
            if (blocks.isEmpty())
                blocks.append(Block{});
            blocks.last().subtotal = row;
            blocks.append(Block{}); // the next rows start a new block
            break;
        case StatsRowKind::Group:
            if (!withSubtotals || blocks.isEmpty())
                blocks.append(Block{});
            blocks.last().rows << row;
            break;
        }
    }
    blocks.removeIf([](const Block &block) { return block.rows.isEmpty() && block.subtotal < 0; });

    beginResetModel();
    for (Block &block : blocks)
        std::stable_sort(block.rows.begin(), block.rows.end(), less);
    // Blocks order by their subtotal; by the second level's column (where
    // a subtotal reads 小计) they keep their order.
    if (!withSubtotals || column != 1) {
        std::stable_sort(blocks.begin(), blocks.end(), [&](const Block &a, const Block &b) {
            return less(a.subtotal >= 0 ? a.subtotal : a.rows.value(0),
                        b.subtotal >= 0 ? b.subtotal : b.rows.value(0));
        });
    }
    QList<int> rows;
    for (const Block &block : std::as_const(blocks)) {
        rows << block.rows;
        if (block.subtotal >= 0)
            rows << block.subtotal;
    }
    if (total >= 0)
        rows << total;

    StatsTable table = m_table;
    QList<int> resultRow;
    StatsResult result = m_result;
    result.rows.clear();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        table.rows[i] = m_table.rows[rows[i]];
        table.kinds[i] = m_table.kinds[rows[i]];
        const int from = m_resultRow[rows[i]];
        resultRow << (from >= 0 ? int(result.rows.size()) : -1);
        if (from >= 0)
            result.rows << m_result.rows[from];
    }
    m_table = table;
    m_result = result;
    m_resultRow = resultRow;
    endResetModel();
}

} // namespace tesvane::stats
