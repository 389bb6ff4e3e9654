#pragma once

#include "EntryKeys.h"

#include <QHash>
#include <QObject>
#include <functional>

class QLineEdit;

namespace tesvane::ui {

// The keyboard and mouse rules of the entry boxes of every window: a refused
// character is not inserted and brings the illegal-input message and a beep;
// Enter runs the box's next step and never reaches the box; a click may empty
// the box. Number boxes also get a NumberBoxValidator, so a paste or an
// input-method commit cannot bring in what the keys refuse.
class EntryFilter : public QObject
{
    Q_OBJECT
public:
    struct Rule
    {
        AllowedCharacters allowed = AllowedCharacters::Any;
        std::function<void()> enter = {};
        // Optional: runs for a taken key and for Enter before the key reaches
        // the box, so it sees the text as it was before the key.
        std::function<void(KeyVerdict)> beforeKey = {};
        // A left click empties the box and turns its text black, whatever it
        // held (a prompt or a value).
        bool clearOnClick = false;
        EscapeKey escape = EscapeKey::PassThrough;
    };

    explicit EntryFilter(QObject *parent = nullptr) : QObject(parent) {}

    void watch(QLineEdit *box, Rule rule);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QObject *, Rule> m_rules;
};

} // namespace tesvane::ui
