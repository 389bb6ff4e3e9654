#include "Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace tesvane::ui {

namespace {
Messages::Interceptor &interceptor()
{
    static Messages::Interceptor instance;
    return instance;
}
} // namespace

void Messages::setInterceptor(Interceptor replacement)
{
    interceptor() = std::move(replacement);
}

void Messages::info(QWidget *parent, const QString &text, const QString &caption)
{
    show(parent, {MessageKind::Information, caption, text});
}

void Messages::warning(QWidget *parent, const QString &text)
{
    show(parent, {MessageKind::Warning, noticeCaption, text});
}

bool Messages::question(QWidget *parent, const QString &text, const QString &caption)
{
    return show(parent, {MessageKind::Question, caption, text});
}

bool Messages::yesNo(QWidget *parent, const QString &text, const QString &caption)
{
    return show(parent, {MessageKind::YesNoQuestion, caption, text});
}

void Messages::error(QWidget *parent, const QString &text)
{
    QString title = QApplication::applicationDisplayName();
    if (title.isEmpty())
        title = QApplication::applicationName();
    show(parent, {MessageKind::Error, title, text});
}

bool Messages::show(QWidget *parent, const ShownMessage &message)
{
    if (interceptor())
        return interceptor()(message);

    QMessageBox box(parent);
    box.setWindowTitle(message.caption);
    box.setText(message.text);
    switch (message.kind) {
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageKind::Question:
        // Questions keep the information icon of every other notice.
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MessageKind::YesNoQuestion:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // The words themselves, not Qt's "是(&Y)".
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否"));
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    return box.exec() == QMessageBox::Ok;
}

} // namespace tesvane::ui
