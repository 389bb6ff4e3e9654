#pragma once

#include <QValidator>

class QLineEdit;

namespace tesvane::editor {

// Keeps text that never came through a key press (input-method commits,
// pastes, drops) out of a number box: any characters inserted must be digits,
// or a decimal point where the box takes one. Texts the program sets (the
// prompts) are not checked, and typing next to a prompt stays possible, as
// the key filter allows it.
class NumberBoxValidator : public QValidator
{
    Q_OBJECT
public:
    NumberBoxValidator(QLineEdit *box, bool decimalPoint);

    State validate(QString &input, int &pos) const override;

private:
    bool allowed(QChar c) const;

    bool m_decimalPoint;
    QString m_lastText; // the box's text before the edit under validation
};

} // namespace tesvane::editor
