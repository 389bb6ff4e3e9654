#pragma once

#include "LineCompute.h"
#include "LineEntry.h"

#include <QString>
#include <optional>

namespace tesvane::editor {

// A message box the editor shows after an action.
enum class Notice {
    None,
    Information, // "提示" with the information icon
    Warning,     // a failed write
    Error,       // the standard error box with the engine's or the rule's text
};

// The five line edits' texts, as a loaded line shows them.
struct LineBoxTexts
{
    QString length;
    QString width;
    QString height;
    QString count;
    QString price;
};

// What the order editor's window shows after one action of the workflow.
// Everything is optional; the window applies what is set, in the order of
// the members.
struct EditorStep
{
    // The grid's current line: select it and scroll it into view.
    std::optional<int> selectRow;
    // The short confirmation over the grid.
    QString infoText;
    // The line edits show a loaded line (in black).
    std::optional<LineBoxTexts> lineBoxes;
    // The line edits go back to their prompts.
    bool resetLineBoxes = false;
    // The diameter box after a log compute: the next diameter class.
    std::optional<QString> diameter;
    // The price box after the diameter advanced in smart price mode: the
    // common price of the new size, empty when it has none.
    std::optional<QString> price;
    // The number the order was saved under (it may be the next free one).
    std::optional<QString> orderNumber;
    Notice notice = Notice::None;
    QString noticeText;
    // A required box found unfilled: marked red, focused, its text selected.
    std::optional<RequiredBox> required;
    // Where the focus goes, the box's text selected.
    std::optional<LineBox> focus;
    // 保存 / 修改订单 becomes usable.
    bool enableSave = false;
    // A new order was saved: the main list shows all orders again.
    bool orderSaved = false;
    // A reviewed order's header was rewritten: the main list re-reads it.
    bool headerRewritten = false;

    static EditorStep withNotice(Notice kind, const QString &text)
    {
        EditorStep step;
        step.notice = kind;
        step.noticeText = text;
        return step;
    }
};

} // namespace tesvane::editor
