#include "WindowUpdateUi.h"

#include "update/UpdateTexts.h"
#include "ui/Messages.h"

#include <QLabel>
#include <QProgressBar>
#include <QThread>

namespace tesvane::update {

WindowUpdateUi::WindowUpdateUi(QWidget *window, QLabel *statusPanel, QProgressBar *progressBar,
                               QObject *parent)
    : QObject(parent), m_window(window), m_statusPanel(statusPanel), m_progressBar(progressBar)
{
}

void WindowUpdateUi::onWindowThread(std::function<void()> action)
{
    if (QThread::currentThread() == thread())
        action();
    else
        QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

void WindowUpdateUi::showStatus(const QString &text)
{
    onWindowThread([this, text] {
        if (m_statusPanel) {
            m_statusPanel->setText(text);
            // The panel is narrow: the whole text on hovering.
            m_statusPanel->setToolTip(text);
        }
    });
}

void WindowUpdateUi::startProgress(int maximum)
{
    onWindowThread([this, maximum] {
        if (!m_progressBar)
            return;
        m_progressBar->setRange(0, maximum);
        m_progressBar->setValue(0);
        m_progressBar->setVisible(true);
    });
}

void WindowUpdateUi::setProgress(int position)
{
    onWindowThread([this, position] {
        if (m_progressBar)
            m_progressBar->setValue(position);
    });
}

bool WindowUpdateUi::askToUpdate(const QString &text)
{
    bool answer = false;
    auto ask = [this, text, &answer] {
        answer = !m_shutDown && ui::Messages::question(m_window, text, texts::questionCaption);
    };
    if (m_shutDown)
        return false;
    if (QThread::currentThread() == thread())
        ask();
    else
        QMetaObject::invokeMethod(this, ask, Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace tesvane::update
