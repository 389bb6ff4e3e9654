#include "RowNumberDelegate.h"

#include "OrderListModel.h"

#include <QApplication>
#include <QPainter>

namespace tesvane::app {

RowNumberDelegate::RowNumberDelegate(const OrderListModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

void RowNumberDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    if (index.column() != m_model->serialColumn()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    // The cell's background and selection as the grid draws them, then the
    // number in place of whatever the column holds.
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect textRect = option.rect.adjusted(28, 0, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop, QString::number(index.row() + 1));
    painter->restore();
}

} // namespace tesvane::app
