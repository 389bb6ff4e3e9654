#include "PrintPreparation.h"

#include "LineColumns.h"
#include "LineSetModel.h"
#include "OrderEditing.h"

namespace tesvane::editor {

report::EditorSheetInput sheetInput(const OrderEditing &editing, const HeaderBoxes &header)
{
    const LineSetModel &lines = editing.lines();
    report::EditorSheetInput input;
    input.reportTitle = editing.settings().reportTitle;
    input.orderNumber = header.number;
    input.customer = header.customer;
    input.orderKind = editing.orderKind();
    input.totalPieces = lines.footerText(ColPieces);
    input.totalVolume = lines.footerText(ColVolume);
    input.totalValue = lines.footerText(ColValue);
    return input;
}

std::optional<report::TallySheet> storedTallySheet(const OrderEditing &editing,
                                                   const HeaderBoxes &header, QString *error)
{
    // The sheet's rows are the stored lines; its totals are the footers,
    // which count lines not saved yet as well.
    return report::editorTallySheet(editing.database(), sheetInput(editing, header), error);
}

report::TallySheet gridTallySheet(const OrderEditing &editing, const HeaderBoxes &header)
{
    return report::gridTallySheet(editing.lines(), sheetInput(editing, header));
}

QString gridPrintTitle(const HeaderBoxes &header)
{
    return QStringLiteral("订单编号：%1    客户名称：%2    材种：%3")
        .arg(header.number, header.customer, header.species);
}

QStringList gridFooterTexts(const OrderEditing &editing)
{
    QStringList texts;
    for (int column = 0; column < LineColumnCount; ++column)
        texts << (column == ColSpecies ? QStringLiteral("合计")
                                       : editing.lines().footerText(column));
    return texts;
}

} // namespace tesvane::editor
