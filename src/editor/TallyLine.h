#pragma once

#include "data/LineTable.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace tesvane::editor {

// One tally line (a row of 详单表) as the editor holds it. The numbers are
// kept in the types of their columns: QVariant double for 长 and 材积,
// qlonglong for 高, 径 and 根, double rounded to four decimals for the
// currency columns 单价 and 价值; a null QVariant is an empty column.
struct TallyLine : data::LineRow
{
    bool changed = false; // written, then changed in memory (pending writes)
    // An imported line's sizes as the supplier gave them ("16 英尺 × 10
    // 英寸") where they differ from its check sizes; shown, never stored.
    QString givenSize;

    bool isWritten() const { return id != 0; }
};

// The texts a compute or a change sets (the line edits and the rule's
// results). An empty height leaves 高 empty (log lines).
struct LineTexts
{
    QString species;
    QString length;
    QString diameter;
    QString height;
    QString pieces;
    QString volume;
    QString unitPrice;
    QString value;
};

// The values of a new line from its texts; no value (and *error) when one of
// them cannot be stored.
std::optional<TallyLine> lineFromTexts(const QString &orderNumber, const LineTexts &texts,
                                       QString *error);

} // namespace tesvane::editor
