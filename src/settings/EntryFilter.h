#pragma once

#include "EntryKeys.h"

#include <QHash>
#include <QObject>
#include <functional>

class QLineEdit;

namespace tesvane::settings {

// The keyboard and mouse rules of the settings window's entry edits: a
// refused character is not inserted and brings the illegal-input message
// and a beep; Enter runs the edit's next step; a click may run a handler.
class EntryFilter : public QObject
{
    Q_OBJECT
public:
    struct Rule
    {
        AllowedCharacters allowed = AllowedCharacters::Any;
        std::function<void()> enter;
        std::function<void()> click; // optional
    };

    explicit EntryFilter(QObject *parent = nullptr) : QObject(parent) {}

    void watch(QLineEdit *edit, Rule rule);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QObject *, Rule> m_rules;
};

} // namespace tesvane::settings
