#include "EditorSheet.h"

#include "report/StoredSheet.h"
#include "LineColumns.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace tesvane::report {

namespace {

void copyInput(TallySheet &sheet, const EditorSheetInput &input)
{
    sheet.title = input.reportTitle;
    sheet.orderNumber = input.orderNumber;
    sheet.customer = input.customer;
    sheet.orderKind = input.orderKind;
    sheet.totalPieces = input.totalPieces;
    sheet.totalVolume = input.totalVolume;
    sheet.totalValue = input.totalValue;
}

} // namespace

std::optional<TallySheet> editorTallySheet(const QSqlDatabase &db, const EditorSheetInput &input,
                                           QString *error)
{
    TallySheet sheet;
    copyInput(sheet, input);
    if (!readStoredLines(db, input.orderNumber, &sheet.lines, error))
        return std::nullopt;
    SystemTexts system;
    if (!readSystemTexts(db, &system, error))
        return std::nullopt;
    sheet.company = system.company;
    return sheet;
}

TallySheet gridTallySheet(const QAbstractItemModel &lines, const EditorSheetInput &input)
{
    using namespace tesvane::editor;
    TallySheet sheet;
    copyInput(sheet, input);
    for (int row = 0; row < lines.rowCount(); ++row) {
        const auto at = [&](int column) {
            const QVariant value = lines.index(row, column).data(Qt::EditRole);
            return value.toString().trimmed().isEmpty() ? QVariant() : value;
        };
        sheet.lines.append({lines.index(row, ColSpecies).data(Qt::EditRole).toString(), at(ColLength),
                            at(ColDiameter), at(ColHeight), at(ColPieces), at(ColVolume),
                            at(ColUnitPrice), at(ColValue)});
    }
    return sheet;
}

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
