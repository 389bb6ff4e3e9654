#pragma once

#include "EditorSheet.h"
#include "HeaderBoxes.h"

#include <QStringList>
#include <optional>

namespace tesvane::editor {

class OrderEditing;

// What the editor's print and exports are made from: its header boxes, the
// report title it read when shown, the mode's kind of order and the footer
// sums of its lines (pending lines included).
report::EditorSheetInput sheetInput(const OrderEditing &editing, const HeaderBoxes &header);

// 打印 and 导出PDF: the stored lines of the order under the editor's totals;
// no value and the engine's message in *error when a query fails.
std::optional<report::TallySheet> storedTallySheet(const OrderEditing &editing,
                                                   const HeaderBoxes &header, QString *error);

// 导出XLS: the lines as the grid holds them, pending ones included.
report::TallySheet gridTallySheet(const OrderEditing &editing, const HeaderBoxes &header);

// 打印表格: the line above the printed grid and its sums row.
QString gridPrintTitle(const HeaderBoxes &header);
QStringList gridFooterTexts(const OrderEditing &editing);

} // namespace tesvane::editor
