#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tesvane::ui {

enum class MessageKind {
    Information,
    Warning,
    Error,
    Question,      // 确定 and 取消
    YesNoQuestion, // 是 and 否
};

struct ShownMessage
{
    MessageKind kind;
    QString caption;
    QString text;
};

// Every message box of the program goes through here, so all windows speak
// the same way: caption "提示" with the information icon for notices, the
// warning icon for failed writes, OK and Cancel for questions, and the
// standard error box (titled with the application name) for engine errors.
class Messages
{
public:
    static inline const QString noticeCaption = QStringLiteral("提示");

    static void info(QWidget *parent, const QString &text,
                     const QString &caption = noticeCaption);
    static void warning(QWidget *parent, const QString &text);
    // Returns true when the user answered OK.
    static bool question(QWidget *parent, const QString &text,
                         const QString &caption = noticeCaption);
    // A question answered 是 or 否; returns true for 是.
    static bool yesNo(QWidget *parent, const QString &text,
                      const QString &caption = noticeCaption);
    static void error(QWidget *parent, const QString &text);

    // Tests (and headless runs) replace the modal box: the interceptor sees
    // each message and returns the answer to a question (ignored otherwise).
    using Interceptor = std::function<bool(const ShownMessage &)>;
    static void setInterceptor(Interceptor interceptor);

private:
    static bool show(QWidget *parent, const ShownMessage &message);
};

} // namespace tesvane::ui
