#pragma once

#include <QStyledItemDelegate>

namespace tesvane::app {

class OrderListModel;

// Paints the main list's 序号 cells: the row's 1-based position, 28 pixels
// from the cell's left edge, top-aligned, over the cell's own background.
class RowNumberDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    RowNumberDelegate(const OrderListModel *model, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const OrderListModel *m_model;
};

} // namespace tesvane::app
