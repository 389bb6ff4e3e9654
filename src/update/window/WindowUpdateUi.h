#pragma once

#include "update/UpdateUi.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;
class QWidget;

namespace tesvane::update {

// The update's view in a window: status texts in a status bar panel, the
// progress bar, and the question box. Calls from the download worker are
// carried to the window's thread; the question blocks the worker until the
// user has answered.
class WindowUpdateUi : public QObject, public UpdateUi
{
    Q_OBJECT
public:
    WindowUpdateUi(QWidget *window, QLabel *statusPanel, QProgressBar *progressBar,
                   QObject *parent = nullptr);

    void showStatus(const QString &text) override;
    void startProgress(int maximum) override;
    void setProgress(int position) override;
    bool askToUpdate(const QString &text) override;

    // From now on questions are answered Cancel without a box (the window
    // is going away).
    void shutDown() { m_shutDown = true; }

private:
    void onWindowThread(std::function<void()> action);

    QPointer<QWidget> m_window;
    QPointer<QLabel> m_statusPanel;
    QPointer<QProgressBar> m_progressBar;
    std::atomic<bool> m_shutDown = false;
};

} // namespace tesvane::update
