#include "GridSetup.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace tesvane::ui {

void setUpRowGrid(QTableView *grid, QAbstractItemView::SelectionMode selection)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(selection);
    grid->verticalHeader()->setDefaultSectionSize(24);
}

void setUpDataGrid(QTableView *grid, QAbstractItemView::SelectionMode selection,
                   std::optional<QColor> alternateShade)
{
    setUpRowGrid(grid, selection);
    grid->setAlternatingRowColors(true);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::AlternateBase,
                     alternateShade.value_or(palette.color(QPalette::Light).darker(105)));
    grid->setPalette(palette);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->verticalHeader()->setFixedWidth(14);
}

void setGridPopupMenu(QTableView *grid, QMenu *menu)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu, [grid, menu](const QPoint &pos) {
        menu->popup(grid->viewport()->mapToGlobal(pos));
    });
}

} // namespace tesvane::ui
