#include "EntryKeys.h"

#include "rules/NumberReading.h"

#include <algorithm>

namespace tesvane::ui {

bool isEntryCharacter(AllowedCharacters allowed, QChar c)
{
    if (allowed == AllowedCharacters::Any)
        return true;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return true;
    return allowed == AllowedCharacters::DigitsAndPoint && c == QLatin1Char('.');
}

bool acceptsCharacter(AllowedCharacters allowed, QChar typed)
{
    const char16_t c = typed.unicode();
    return c == u'\b' || c == u'\r' || c == u'\n' || isEntryCharacter(allowed, typed);
}

KeyVerdict classifyKey(AllowedCharacters allowed, int key, Qt::KeyboardModifiers modifiers,
                       const QString &text, EscapeKey escape)
{
    if (key == Qt::Key_Escape && escape == EscapeKey::PassThrough)
        return KeyVerdict::PassThrough;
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
    if (allowed == AllowedCharacters::Any)
        return KeyVerdict::PassThrough;
    if ((modifiers & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return KeyVerdict::Refuse;
    if (text.isEmpty())
        return KeyVerdict::PassThrough;
    const bool taken = std::all_of(text.cbegin(), text.cend(),
                                   [allowed](QChar c) { return acceptsCharacter(allowed, c); });
    return taken ? KeyVerdict::Accept : KeyVerdict::Refuse;
}

bool isUnfilled(const QString &text, const QStringList &prompts)
{
    return rules::trimBlanks(text).isEmpty() || prompts.contains(text);
}

} // namespace tesvane::ui
