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
        if (m_statusPanel)
            m_statusPanel->setText(text);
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
    if (QThread::currentThread() == thread()) {
        {
            QMutexLocker lock(&m_askMutex);
            if (m_shutDown)
                return false;
        }
        return ui::Messages::question(m_window, text, texts::questionCaption);
    }
    // A worker: the box is shown on the window's thread while the worker
    // waits here, until the answer or shutDown.
    QMutexLocker lock(&m_askMutex);
    if (m_shutDown)
        return false;
    m_answer.reset();
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            {
                QMutexLocker stillAsked(&m_askMutex);
                if (m_answer)
                    return;
            }
            const bool ok = ui::Messages::question(m_window, text, texts::questionCaption);
            QMutexLocker answering(&m_askMutex);
            if (!m_answer)
                m_answer = ok && !m_shutDown;
            m_answered.wakeAll();
        },
        Qt::QueuedConnection);
    while (!m_answer)
        m_answered.wait(&m_askMutex);
    return *m_answer;
}

void WindowUpdateUi::shutDown()
{
    QMutexLocker lock(&m_askMutex);
    m_shutDown = true;
    if (!m_answer)
        m_answer = false;
    m_answered.wakeAll();
}

} // namespace tesvane::update
