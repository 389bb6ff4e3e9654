#include "LineEntry.h"

namespace tesvane::editor {

QStringList promptsOf(LineBox box)
{
    switch (box) {
    case LineBox::Length:
        return {prompts::length};
    case LineBox::Width:
        return {prompts::width, prompts::diameter};
    case LineBox::Height:
        return {prompts::height};
    case LineBox::Count:
        return {prompts::count};
    case LineBox::Price:
        return {prompts::price, prompts::designPrice};
    }
    return {};
}

bool showsPrompt(LineBox box, const QString &text)
{
    return promptsOf(box).contains(text);
}

ui::AllowedCharacters allowedCharacters(LineBox box)
{
    return box == LineBox::Length || box == LineBox::Price ? ui::AllowedCharacters::DigitsAndPoint
                                                           : ui::AllowedCharacters::Digits;
}

bool looksUpPrice(LineBox box, ui::KeyVerdict verdict)
{
    using ui::KeyVerdict;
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
