#pragma once

#include <QWidget>
#include <functional>

class QTableView;

namespace tesvane::editor {

// The footer row of a grid: a strip right under it that shows, below each
// column that has one, that column's sum, right-aligned on a highlighted
// background. It follows the grid's columns as they are scrolled, resized
// and hidden.
class LineFooter : public QWidget
{
    Q_OBJECT
public:
    // The footer text of a model column; empty for a column without one.
    using FooterText = std::function<QString(int column)>;

    LineFooter(QTableView *grid, FooterText footerText, QWidget *parent);

    QString text(int column) const { return m_footerText(column); }
    // The footer cell of a column, in this widget's coordinates (empty when
    // the column is hidden).
    QRect cellRect(int column) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTableView *m_grid;
    FooterText m_footerText;
};

} // namespace tesvane::editor
