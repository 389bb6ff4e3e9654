#pragma once

#include "report/GridPrint.h"
#include "report/TallySheet.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

class QAbstractItemModel;

namespace tesvane::report {

// What the editor window shows of its order, as the sheet needs it.
struct EditorSheetInput
{
    QString reportTitle; // kept from the system record when the editor was shown
    QString orderNumber;
    QString customer;
    QString orderKind;
    // The editor grid's footer sums (pending lines included).
    QString totalPieces;
    QString totalVolume;
    QString totalValue;
};

// The tally sheet of the editor's order: the order's stored lines (by bound
// number, in stored order), the company name as stored now, everything else
// from the editor, totals included. No value and the engine's message in
// *error when a query fails.
std::optional<TallySheet> editorTallySheet(const QSqlDatabase &db, const EditorSheetInput &input,
                                           QString *error);

// The editor's sheet with the lines the grid shows instead of the stored
// ones (pending lines included), read from the grid model's columns in the
// tally grid's order (LineColumn), for the spreadsheet export.
TallySheet gridTallySheet(const QAbstractItemModel &lines, const EditorSheetInput &input);

} // namespace tesvane::report
