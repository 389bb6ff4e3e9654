#include "NumberBoxValidator.h"

#include <QLineEdit>

namespace tesvane::editor {

NumberBoxValidator::NumberBoxValidator(QLineEdit *box, bool decimalPoint)
    : QValidator(box), m_decimalPoint(decimalPoint), m_lastText(box->text())
{
    // textChanged follows every accepted change, typed or set, so this is
    // always the text an edit starts from.
    connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_lastText = text; });
}

bool NumberBoxValidator::allowed(QChar c) const
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (m_decimalPoint && c == QLatin1Char('.'));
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
        if (!allowed(input.at(i)))
            return Invalid;
    }
    return Acceptable;
}

} // namespace tesvane::editor
