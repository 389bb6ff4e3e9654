#include "PriceListModel.h"

#include "rules/NumberReading.h"
#include "rules/NumberText.h"

namespace tesvane::settings {

namespace {
// A stored number as the grid shows it: no trailing zeros, empty for none.
QString numberText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    const auto number = rules::readNumber(value.toString());
    return number ? rules::generalText(*number) : value.toString();
}
} // namespace

PriceListModel::PriceListModel(QObject *parent) : QAbstractTableModel(parent) {}

void PriceListModel::setEntries(const QList<PriceEntry> &entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

void PriceListModel::setWidthTitle(const QString &title)
{
    m_widthTitle = title;
    emit headerDataChanged(Qt::Horizontal, WidthColumn, WidthColumn);
}

int PriceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int PriceListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PriceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const PriceEntry &e = m_entries.at(index.row());
    switch (index.column()) {
    case KindColumn:
        return e.kind;
    case LengthColumn:
        return numberText(e.length);
    case WidthColumn:
        return numberText(e.width);
    case HeightColumn:
        return numberText(e.height);
    case PriceColumn:
        return numberText(e.price);
    }
    return {};
}

QVariant PriceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The row indicator column carries no numbers.
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case KindColumn:
        return QStringLiteral("类型");
    case LengthColumn:
        return QStringLiteral("长（M）");
    case WidthColumn:
        return m_widthTitle;
    case HeightColumn:
        return QStringLiteral("高（CM）");
    case PriceColumn:
        return QStringLiteral("单价");
    }
    return {};
}

} // namespace tesvane::settings
