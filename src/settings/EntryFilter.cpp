#include "EntryFilter.h"

#include "ui/RefusedInput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace tesvane::settings {

namespace {

// Keys that type nothing pass untouched: moving, Tab, Delete, Escape.
bool typesNothing(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    return key->text().isEmpty();
}

// Ctrl with a letter types a control character (copy, cut, paste among
// them), which a digits-only edit does not take.
bool isControlCharacter(const QKeyEvent *key)
{
    return (key->modifiers() & Qt::ControlModifier) && key->key() >= Qt::Key_A
           && key->key() <= Qt::Key_Z;
}

} // namespace

void EntryFilter::watch(QLineEdit *edit, Rule rule)
{
    m_rules.insert(edit, std::move(rule));
    edit->installEventFilter(this);
}

bool EntryFilter::eventFilter(QObject *watched, QEvent *event)
{
    const auto rule = m_rules.constFind(watched);
    if (rule == m_rules.constEnd())
        return QObject::eventFilter(watched, event);
    auto *edit = static_cast<QLineEdit *>(watched);

    if (event->type() == QEvent::MouseButtonPress) {
        if (rule->click && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            rule->click();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (rule->enter)
            rule->enter();
        return true;
    }
    if (rule->allowed == AllowedCharacters::Any)
        return false;
    if (isControlCharacter(key)) {
        ui::refuseInput(edit);
        return true;
    }
    if (typesNothing(key))
        return false;
    for (const QChar c : key->text()) {
        if (!acceptsCharacter(rule->allowed, c)) {
            ui::refuseInput(edit);
            return true;
        }
    }
    return false;
}

} // namespace tesvane::settings
