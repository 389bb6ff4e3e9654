#pragma once

#include "update/UpdateSettings.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QLabel;
class QProgressBar;
class QThread;
class QWidget;

namespace tesvane::update {

class TMyThread;
class WindowUpdateUi;

// The main window's update: the check and then the download worker, both
// off the window's thread; their results arrive as signals.
class UpdateController : public QObject
{
    Q_OBJECT
public:
    UpdateController(QWidget *window, QLabel *statusPanel, QProgressBar *progressBar,
                     QObject *parent = nullptr);
    // A running check or worker is stopped and waited for; a question the
    // worker waits for is answered Cancel.
    ~UpdateController() override;

    void setSettings(const UpdateSettings &settings) { m_settings = settings; }
    const UpdateSettings &settings() const { return m_settings; }
    void setProgramVersion(double version) { m_programVersion = version; }

    // Starts the check on a thread of its own and returns true; checkFinished
    // follows, and when an update is offered the download worker starts
    // before it. False when no check starts: one runs already, the program
    // is the package manager's, or a worker still downloads.
    bool checkAndDownload();

    bool isChecking() const { return !m_check.isNull(); }
    bool isDownloading() const;

signals:
    void checkFinished(bool offered);
    // The worker has every file: the program may be replaced now.
    void restartRequested(const QString &mainProgramPath);

private:
    void checked(bool offered, const QByteArray &verifiedList);

    UpdateSettings m_settings;
    double m_programVersion = 0;
    WindowUpdateUi *m_ui;
    QPointer<QThread> m_check;
    QPointer<TMyThread> m_worker;
};

} // namespace tesvane::update
