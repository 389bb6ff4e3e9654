#pragma once

#include "update/UpdateUi.h"

#include <QObject>
#include <QPointer>
#include <QMutex>
#include <QWaitCondition>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QWidget;

namespace tesvane::update {

// The update's view in a window: status texts in a status bar panel, the
// progress bar, and the question box. Calls from the check and the download
// worker are carried to the window's thread; the question blocks the worker
// (never the window) until the user has answered or shutDown.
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

    // From now on questions are answered Cancel without a box, the one a
    // worker waits for included (the window is going away).
    void shutDown();

private:
    void onWindowThread(std::function<void()> action);

    QPointer<QWidget> m_window;
    QPointer<QLabel> m_statusPanel;
    QPointer<QProgressBar> m_progressBar;
    QMutex m_askMutex;
    QWaitCondition m_answered;
    std::optional<bool> m_answer; // of the question a worker waits for
    bool m_shutDown = false;      // under m_askMutex
};

} // namespace tesvane::update
