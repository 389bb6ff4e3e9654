#include "NumberBoxValidator.h"

#include <QLineEdit>

namespace tesvane::ui {

NumberBoxValidator::NumberBoxValidator(QLineEdit *box, AllowedCharacters allowed)
    : QValidator(box), m_allowed(allowed), m_lastText(box->text())
{
    // textChanged follows every accepted change, typed or set, so this is
    // always the text an edit starts from.
    connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_lastText = text; });
}

QValidator::State NumberBoxValidator::validate(QString &input, int &) const
{
    // The inserted part is what lies between the common start and the
    // common end of the old and the new text.
    const QString &old = m_lastText;
    qsizetype start = 0;
    while (start < old.size() && start < input.size() && old.at(start) == input.at(start))
        ++start;
    qsizetype oldEnd = old.size();
    qsizetype newEnd = input.size();
    while (oldEnd > start && newEnd > start && old.at(oldEnd - 1) == input.at(newEnd - 1)) {
        --oldEnd;
        --newEnd;
    }
    for (qsizetype i = start; i < newEnd; ++i) {
        if (!isEntryCharacter(m_allowed, input.at(i)))
            return Invalid;
    }
    return Acceptable;
}

} // namespace tesvane::ui
