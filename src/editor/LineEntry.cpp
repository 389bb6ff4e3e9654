#include "LineEntry.h"

#include <Qt>

namespace tesvane::editor {

bool showsPrompt(LineBox box, const QString &text)
{
    switch (box) {
    case LineBox::Length:
        return text == prompts::length;
    case LineBox::Width:
        return text == prompts::width || text == prompts::diameter;
    case LineBox::Height:
        return text == prompts::height;
    case LineBox::Count:
        return text == prompts::count;
    case LineBox::Price:
        return text == prompts::price || text == prompts::designPrice;
    }
    return false;
}

bool acceptsDecimalPoint(LineBox box)
{
    return box == LineBox::Length || box == LineBox::Price;
}

KeyVerdict classifyKey(LineBox box, int key, const QString &text)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyVerdict::Enter;
    case Qt::Key_Backspace:
        return KeyVerdict::Accept;
    // Editing and moving keys produce no character, so they are no input to
    // filter (some platforms still attach a control character to Delete).
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Insert:
        return KeyVerdict::PassThrough;
    default:
        break;
    }
    if (text.isEmpty())
        return KeyVerdict::PassThrough;
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool point = c == QLatin1Char('.') && acceptsDecimalPoint(box);
        if (!digit && !point)
            return KeyVerdict::Refuse;
    }
    return KeyVerdict::Accept;
}

bool looksUpPrice(LineBox box, KeyVerdict verdict)
{
    const bool accepted = verdict == KeyVerdict::Accept || verdict == KeyVerdict::Enter;
    switch (box) {
    case LineBox::Length:
    case LineBox::Height:
        return accepted;
    case LineBox::Width:
        return verdict == KeyVerdict::Enter;
    case LineBox::Count:
    case LineBox::Price:
        return false;
    }
    return false;
}

EnterMove nextOnEnter(LineBox box, std::optional<EditorMode> mode)
{
    switch (box) {
    case LineBox::Length:
        return {EnterMove::Focus, LineBox::Width};
    case LineBox::Width:
        // Only a new sawn order asks for the height next; a reviewed sawn
        // order goes straight on to the count.
        return {EnterMove::Focus,
                mode == EditorMode::NewSawn ? LineBox::Height : LineBox::Count};
    case LineBox::Height:
        return {EnterMove::Focus, LineBox::Count};
    case LineBox::Count:
        return {EnterMove::Focus, LineBox::Price};
    case LineBox::Price:
        return {mode && isNewMode(*mode) ? EnterMove::Compute : EnterMove::ChangeOrder};
    }
    return {};
}

} // namespace tesvane::editor
