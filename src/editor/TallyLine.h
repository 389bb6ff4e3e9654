#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace tesvane::editor {

// One tally line (a row of 详单表) as the editor holds it. The numbers are
// kept in the types of their columns: QVariant double for 长 and 材积,
// qlonglong for 高, 径 and 根, double rounded to four decimals for the
// currency columns 单价 and 价值; a null QVariant is an empty column.
struct TallyLine
{
    qint64 id = 0;         // 详单表.ID once written; 0 while never written
    bool changed = false;  // written, then changed in memory (pending writes)
    QString orderNumber;
    QString species;
    QVariant length;
    QVariant height;
    QVariant diameter;
    QVariant pieces;
    QVariant volume;
    QVariant unitPrice;
    QVariant value;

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

// How a text is held for a column type.
enum class ValueKind { Real, Integer, Currency };

// The column value of a text: empty (or blank) gives a null value; a text
// that is not a number, or not a whole 32-bit number for an Integer column,
// gives no value and *error names the text. These are the same rules the
// database layer applies when it binds a typed text, so a line accepted here
// is never refused when it is written.
std::optional<QVariant> columnValue(const QString &text, ValueKind kind, QString *error);

// The values of a new line from its texts; no value (and *error) when one of
// them cannot be stored.
std::optional<TallyLine> lineFromTexts(const QString &orderNumber, const LineTexts &texts,
                                       QString *error);

} // namespace tesvane::editor
