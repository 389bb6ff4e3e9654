#pragma once

#include "EditorMode.h"
#include "ui/EntryKeys.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tesvane::editor {

// The five line edits of the editor, left to right.
enum class LineBox { Length, Width, Height, Count, Price };

// Grey texts an unfilled line edit shows; they count as unfilled.
namespace prompts {
inline const QString length = QStringLiteral("长(M)");
inline const QString width = QStringLiteral("宽(CM)");
inline const QString diameter = QStringLiteral("径(CM)");
inline const QString height = QStringLiteral("高(CM)");
inline const QString count = QStringLiteral("根数");
inline const QString price = QStringLiteral("单价");
// The price box's text in the window as first created.
inline const QString designPrice = QStringLiteral("单价(元)");
} // namespace prompts

// The prompt texts the box may show.
QStringList promptsOf(LineBox box);

// True when the text is (one of) the box's prompt texts.
bool showsPrompt(LineBox box, const QString &text);

// Only length and price take a decimal point; the other sizes and the count
// are whole numbers.
ui::AllowedCharacters allowedCharacters(LineBox box);

// Whether an accepted key (or Enter) in this box runs the price lookup when
// smart price mode is on: length and height on every key, width on Enter.
bool looksUpPrice(LineBox box, ui::KeyVerdict verdict);

// Where Enter leads from a box.
struct EnterMove
{
    enum Kind { Focus, Compute, ChangeOrder } kind = Focus;
    LineBox target = LineBox::Length; // for Focus
};

// Enter in the price box computes in the new modes and changes the order in
// the review modes (and before any mode setup, where both do nothing).
EnterMove nextOnEnter(LineBox box, std::optional<EditorMode> mode);

} // namespace tesvane::editor
