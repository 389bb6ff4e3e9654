#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <optional>

class QMenu;
class QTableView;

namespace tesvane::ui {

// A read-only grid that is chosen from by whole rows, 24 pixels high.
void setUpRowGrid(QTableView *grid, QAbstractItemView::SelectionMode selection);

// The data grids of the main window, the order editor and the price table:
// a row grid with every other row shaded, centred column titles and a narrow
// row indicator column. The shade defaults to the 3-D light colour a little
// darker.
void setUpDataGrid(QTableView *grid, QAbstractItemView::SelectionMode selection,
                   std::optional<QColor> alternateShade = std::nullopt);

// A right click into the grid pops the menu up where it was clicked.
void setGridPopupMenu(QTableView *grid, QMenu *menu);

} // namespace tesvane::ui
