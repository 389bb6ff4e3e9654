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

    static inline const QString illegalInputText =
        QStringLiteral("对不起，输入非法！只能输入数字！");

    explicit EntryFilter(QObject *parent = nullptr) : QObject(parent) {}

    void watch(QLineEdit *edit, Rule rule);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refuse(QLineEdit *edit);

    QHash<QObject *, Rule> m_rules;
};

} // namespace tesvane::settings
