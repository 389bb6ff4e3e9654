#include "EntryKeys.h"

namespace tesvane::settings {

bool acceptsCharacter(AllowedCharacters allowed, QChar typed)
{
    if (allowed == AllowedCharacters::Any)
        return true;
    const char16_t c = typed.unicode();
    if (c == u'\b' || c == u'\r' || c == u'\n')
        return true;
    if (c >= u'0' && c <= u'9')
        return true;
    return allowed == AllowedCharacters::DigitsAndPoint && c == u'.';
}

} // namespace tesvane::settings
