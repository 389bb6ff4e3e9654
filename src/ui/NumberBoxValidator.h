#pragma once

#include "EntryKeys.h"

#include <QValidator>

class QLineEdit;

namespace tesvane::ui {

// Keeps text that never came through a key press (input-method commits,
// pastes, drops) out of a number box: any characters inserted must be the
// box's entry characters. Texts the program sets (the prompts) are not
// checked, and typing next to a prompt stays possible, as the key filter
// allows it.
class NumberBoxValidator : public QValidator
{
    Q_OBJECT
public:
    NumberBoxValidator(QLineEdit *box, AllowedCharacters allowed);

    State validate(QString &input, int &pos) const override;

private:
    AllowedCharacters m_allowed;
    QString m_lastText; // the box's text before the edit under validation
};

} // namespace tesvane::ui
