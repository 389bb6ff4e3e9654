#pragma once

#include "EditorMode.h"
#include "EditorSettings.h"
#include "EditorStep.h"
#include "LineCompute.h"
#include "HeaderBoxes.h"
#include "OrderWriter.h"
#include "PriceLookup.h"
#include "ui/EntryMessages.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tesvane::editor {

class LineSetModel;
struct HeaderToWrite;

// The names stored in the orders, offered as the header boxes are typed in:
// each list distinct, the most recently stored order's first.
struct StoredNames
{
    QStringList customers;
    QStringList handlers;
    QStringList species;
};

// The order editor's workflow without its window: it holds the editor mode
// and runs the compute, load, change, delete and save of tally lines, the
// header rewrite, the price lookup and the preparation of what is printed,
// on the editor's line set and connection. It takes the texts of the boxes
// as they stand and answers with what the window is to show (EditorStep);
// it never touches a widget.
class OrderEditing
{
public:
    static inline const QString &requiredText = ui::requiredText;
    // A compute and a change of a line confirm alike.
    static inline const QString computedText = QStringLiteral("计算成功!");
    static inline const QString addedText = QStringLiteral("添加成功!");
    static inline const QString addFailedText = QStringLiteral("添加失败!");
    // Phones tallied into the open order meanwhile; %1 the lines.
    static inline const QString phoneLinesReadText =
        QStringLiteral("手机在此期间向这个订单添加了 %1 行，已一并读入，合计已包含它们。");
    static inline const QString phoneLinesKeptText =
        QStringLiteral("手机在此期间向这个订单添加了 %1 行，它们已保存在订单中，合计已包含它们；"
                       "重新打开订单即可看到。");
    static inline const QString noLineToChangeText =
        QStringLiteral("该订单没有详细信息，无法修改。请先在表格中选择一条详细信息。");
    static inline const QString noLineToDeleteText = QStringLiteral("没有可删除的详细信息。");
    static inline const QString unsavedLinesQuestion =
        QStringLiteral("有未保存的明细，确定要关闭吗？");

    // db: the editor's own connection, open; lines: the set the grid shows.
    OrderEditing(QSqlDatabase db, LineSetModel &lines);

    // None before the first mode setup.
    std::optional<EditorMode> mode() const { return m_mode; }
    QSqlDatabase database() const { return m_db; }
    LineSetModel &lines() const { return m_lines; }

    // Mode setups. A new order starts with an empty set whose lines wait in
    // memory until a save; a reviewed order's lines are read, and every
    // change is written at once (an error notice when they cannot be read).
    // speciesBox: the species box as the setup fills it.
    void startNewOrder(EditorMode mode, const QString &orderNumber);
    // A new order made from an imported packing list: its lines wait as a
    // typed order's do, and firstSaveWrite stores the packing rows with the
    // first save.
    QString startImportedOrder(const QString &orderNumber, const QList<LineTexts> &lines,
                               OrderWriter::FirstSaveWrite firstSaveWrite);
    EditorStep openOrder(EditorMode mode, const QString &orderNumber,
                         const QString &speciesBox = {});

    // Reads the report title and the smart price flag (each time the window
    // is shown); on failure the previous ones stay and the message returns.
    QString readSettings();
    const EditorSettings &settings() const { return m_settings; }
    // The customer, handler and species names stored so far; on failure the
    // lists are empty and the message returns.
    QString readStoredNames(StoredNames *names) const;

    // The common unit price of the sizes typed so far (smart price mode).
    LookupResult lookUpPrice(const TypedSizes &sizes) const;

    // 计算 (new modes only): checks the boxes, appends the line computed by
    // the rule of the order's kind and, for logs, advances the diameter by
    // the step (in smart price mode the price of the new diameter follows).
    EditorStep compute(const LineInput &input, const QString &diameterStep);
    // A click on a line of the grid: its values into the line edits.
    // speciesBox: the species box as it stands; a later change of the line
    // keeps the line's own species unless the box was changed since.
    EditorStep loadLine(int row, const QString &speciesBox = {});
    // 保存 / 修改订单: checks the header boxes, then saves a new order, or
    // changes the current line of a reviewed one and rewrites its header.
    // selectedRow: the grid's selected line, -1 for none.
    EditorStep saveOrChange(const HeaderBoxes &header, const LineInput &input, int selectedRow);
    // Writes the header boxes and the sums into a reviewed order's header;
    // nothing in the new modes.
    EditorStep rewriteHeader(const HeaderBoxes &header);
    // 删除: asks (confirm) and deletes the current line; the line edits go
    // back to prompts and a reviewed order's header is rewritten, even when
    // the answer was no.
    EditorStep deleteLine(int selectedRow, const HeaderBoxes &header,
                          const std::function<bool()> &confirm);
    // Whether the window may close: with lines never saved, only when
    // confirm answers yes.
    bool mayClose(const std::function<bool()> &confirm) const;
    // Closing the window: lines never saved are dropped.
    void close();
    // A new order holds lines, changes or deletions not saved yet.
    bool hasUnsavedLines() const;

    // The line an action on "the current line" works on: the selected one,
    // else the first; -1 when the set is empty.
    int currentLine(int selectedRow) const;

    // 原木订单 or 锯材订单, as the mode says.
    QString orderKind() const;
    HeaderToWrite headerToWrite(const HeaderBoxes &header) const;

private:
    EditorStep changeLine(const HeaderBoxes &header, const LineInput &input, int selectedRow);
    EditorStep saveNewOrder(const HeaderBoxes &header);

    QSqlDatabase m_db;
    LineSetModel &m_lines;
    PriceLookup m_priceLookup;
    EditorSettings m_settings;
    std::optional<EditorMode> m_mode;
    // The species box when the current line was loaded (or the order
    // opened): a change keeps the line's species while the box still shows it.
    QString m_speciesAtLoad;
    OrderWriter::FirstSaveWrite m_firstSaveWrite; // until the first save stored it
};

} // namespace tesvane::editor
