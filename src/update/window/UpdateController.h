#pragma once

#include "update/RestartRequest.h"
#include "update/UpdateSettings.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QLabel;
class QProgressBar;
class QWidget;

namespace tesvane::update {

class TMyThread;
class WindowUpdateUi;

// The main window's update: the check on the window's thread, then the
// download worker, and the restart request the window's timer watches.
class UpdateController : public QObject
{
    Q_OBJECT
public:
    UpdateController(QWidget *window, QLabel *statusPanel, QProgressBar *progressBar,
                     QObject *parent = nullptr);
    // A running worker is stopped and waited for.
    ~UpdateController() override;

    void setSettings(const UpdateSettings &settings) { m_settings = settings; }
    const UpdateSettings &settings() const { return m_settings; }
    void setProgramVersion(double version) { m_programVersion = version; }

    // Runs the check; when an update is offered starts a worker and returns
    // true. While a worker still downloads no second one starts. Asked for
    // by the user, a missing update server is also told in a message box.
    bool checkAndDownload(bool askedByUser = false);

    bool isDownloading() const;
    // The main program path when the worker finished with the main file.
    std::optional<QString> takeRestart() { return m_restart.take(); }

private:
    QWidget *m_window;
    UpdateSettings m_settings;
    double m_programVersion = 0;
    WindowUpdateUi *m_ui;
    RestartRequest m_restart;
    QPointer<TMyThread> m_worker;
    bool m_checking = false;
};

} // namespace tesvane::update
