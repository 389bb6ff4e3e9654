#include "EntryFilter.h"

#include "BoxLook.h"
#include "EntryMessages.h"
#include "NumberBoxValidator.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace tesvane::ui {

void EntryFilter::watch(QLineEdit *box, Rule rule)
{
    if (rule.allowed != AllowedCharacters::Any)
        box->setValidator(new NumberBoxValidator(box, rule.allowed));
    m_rules.insert(box, std::move(rule));
    box->installEventFilter(this);
}

bool EntryFilter::eventFilter(QObject *watched, QEvent *event)
{
    const auto rule = m_rules.constFind(watched);
    if (rule == m_rules.constEnd())
        return QObject::eventFilter(watched, event);
    auto *box = static_cast<QLineEdit *>(watched);

    if (event->type() == QEvent::MouseButtonPress) {
        if (rule->clearOnClick && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            box->clear();
            setTextColour(box, valueColour);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    const auto *key = static_cast<QKeyEvent *>(event);
    const KeyVerdict verdict = classifyKey(rule->allowed, key->key(), key->modifiers(), key->text(),
                                         rule->escape);
    switch (verdict) {
    case KeyVerdict::PassThrough:
        return false;
    case KeyVerdict::Refuse:
        refuseInput(box);
        return true;
    case KeyVerdict::Accept:
    case KeyVerdict::Enter:
        break;
    }
    // Copied: the step may change the watched boxes.
    const Rule current = *rule;
    if (current.beforeKey)
        current.beforeKey(verdict);
    if (verdict == KeyVerdict::Accept)
        return false;
    if (current.enter)
        current.enter();
    return true;
}

} // namespace tesvane::ui
