#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <Qt>

namespace tesvane::ui {

// Which typed characters an entry box takes. Backspace and Enter are always
// taken; every other character must be in the box's set.
enum class AllowedCharacters {
    Any,
    Digits,         // 0-9
    DigitsAndPoint, // 0-9 and "."
};

// Whether the character belongs in the box's text: a digit, or a decimal
// point where the box takes one (any character for free text).
bool isEntryCharacter(AllowedCharacters allowed, QChar c);

// Whether a typed character is taken: an entry character, Backspace or Enter.
bool acceptsCharacter(AllowedCharacters allowed, QChar typed);

// What a key press in an entry box does.
enum class KeyVerdict {
    PassThrough, // types nothing (arrows, Delete, Home, Tab, Escape, ...): the box handles it
    Accept,      // a character the box takes, or Backspace
    Enter,       // Return or Enter: the box's next step
    Refuse,      // any other character: dropped with the refusal message
};

// What Escape is to a box: the settings window lets it through so the window
// can close; the order editor's line boxes take its character as typed input
// and refuse it like any other.
enum class EscapeKey { PassThrough, Typed };

// Ctrl with a letter types a control character (copy, cut and paste among
// them), which a number box refuses like any other character.
KeyVerdict classifyKey(AllowedCharacters allowed, int key, Qt::KeyboardModifiers modifiers,
                       const QString &text, EscapeKey escape = EscapeKey::PassThrough);

// True when the text leaves a box unfilled: empty, blanks only, or one of
// the prompts the box shows until something is typed.
bool isUnfilled(const QString &text, const QStringList &prompts);

} // namespace tesvane::ui
