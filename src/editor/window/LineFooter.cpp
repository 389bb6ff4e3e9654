#include "LineFooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace tesvane::editor {

LineFooter::LineFooter(QTableView *grid, FooterText footerText, QWidget *parent)
    : QWidget(parent), m_grid(grid), m_footerText(std::move(footerText))
{
    auto repaint = [this] { update(); };
    QHeaderView *header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

QRect LineFooter::cellRect(int column) const
{
    const QHeaderView *header = m_grid->horizontalHeader();
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return {};
    // Where the grid's cells start, seen from here.
    const int left = mapFromGlobal(m_grid->viewport()->mapToGlobal(QPoint(0, 0))).x();
    return {left + header->sectionViewportPosition(column), 0, header->sectionSize(column),
            height()};
}

void LineFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int left = mapFromGlobal(m_grid->viewport()->mapToGlobal(QPoint(0, 0))).x();
    const QRect cells(left, 0, m_grid->viewport()->width(), height());
    const int columns = m_grid->horizontalHeader()->count();
    for (int column = 0; column < columns; ++column) {
        const QString text = m_footerText(column);
        const QRect cell = cellRect(column);
        if (text.isEmpty() || cell.isEmpty())
            continue;
        painter.save();
        painter.setClipRect(cells.intersected(cell));
        painter.fillRect(cell.adjusted(0, 1, -1, -1), palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawText(cell.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        painter.restore();
    }
}

} // namespace tesvane::editor
