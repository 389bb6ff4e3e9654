#include "GridContent.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace tesvane::report {

GridContent gridContent(const QTableView &grid, const QStringList &footer, const QString &title)
{
    GridContent content;
    content.title = title;
    const QAbstractItemModel *model = grid.model();
    if (!model)
        return content;
    QList<int> columns;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid.isColumnHidden(column))
            continue;
        columns << column;
        content.headers << model->headerData(column, Qt::Horizontal).toString();
        content.widths << qMax(1, grid.columnWidth(column));
        const int alignment = model->index(0, column).data(Qt::TextAlignmentRole).toInt();
        content.alignments << (alignment ? Qt::Alignment(alignment) & Qt::AlignHorizontal_Mask
                                         : Qt::Alignment(Qt::AlignRight));
        content.footer << footer.value(column);
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList texts;
        for (int column : std::as_const(columns))
            texts << model->index(row, column).data().toString();
        content.rows << texts;
    }
    bool anyFooter = false;
    for (const QString &text : std::as_const(content.footer))
        anyFooter = anyFooter || !text.isEmpty();
    if (!anyFooter)
        content.footer.clear();
    return content;
}

} // namespace tesvane::report
