#include "EditorSheet.h"

#include "report/StoredSheet.h"
#include "LineColumns.h"

#include <QAbstractItemModel>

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

} // namespace tesvane::report
