#pragma once

#include <QChar>

namespace tesvane::settings {

// Which typed characters an entry edit takes. Backspace and Enter are
// always taken; every other character must be in the edit's set.
enum class AllowedCharacters {
    Any,
    Digits,         // 0-9
    DigitsAndPoint, // 0-9 and "."
};

bool acceptsCharacter(AllowedCharacters allowed, QChar typed);

} // namespace tesvane::settings
