#pragma once

namespace tesvane::editor {

// Columns of the editor's tally grid, in the grid's order.
enum LineColumn {
    ColSpecies,   // 材种
    ColLength,    // 长(M)
    ColDiameter,  // 径(CM) or 宽(CM), titled by the mode
    ColHeight,    // 高(CM), sawn timber only
    ColPieces,    // 根
    ColVolume,    // 材积
    ColUnitPrice, // 单价(元)
    ColValue,     // 价值(元)
    LineColumnCount
};

} // namespace tesvane::editor
