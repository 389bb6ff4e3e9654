#include "UpdateController.h"

#include "update/TMyThread.h"
#include "update/UpdateCheck.h"
#include "update/UpdateTexts.h"
#include "WindowUpdateUi.h"
#include "ui/Messages.h"

#include <QCoreApplication>

namespace tesvane::update {

UpdateController::UpdateController(QWidget *window, QLabel *statusPanel,
                                   QProgressBar *progressBar, QObject *parent)
    : QObject(parent), m_window(window), m_ui(new WindowUpdateUi(window, statusPanel, progressBar, this))
{
}

UpdateController::~UpdateController()
{
    m_ui->shutDown();
    QPointer<TMyThread> worker = m_worker;
    if (!worker)
        return;
    worker->requestInterruption();
    // The worker may wait on this thread (a queued status or question), so
    // keep serving it while waiting.
    while (worker && !worker->wait(50))
        QCoreApplication::processEvents();
    delete worker.data();
}

bool UpdateController::isDownloading() const
{
    return !m_worker.isNull() && m_worker->isRunning();
}

bool UpdateController::checkAndDownload(bool askedByUser)
{
    if (m_checking)
        return false;
    if (askedByUser && m_settings.baseUrl.trimmed().isEmpty() && !m_settings.installedByPackage) {
        const QString text = texts::noServer(m_settings.settingsFile);
        m_ui->showStatus(text);
        ui::Messages::info(m_window, text);
        return false;
    }
    if (m_settings.installedByPackage) {
        m_ui->showStatus(texts::packageManaged);
        return false;
    }
    if (isDownloading()) {
        m_ui->showStatus(texts::busy);
        return false;
    }
    m_checking = true;
    UpdateChecker checker(m_settings, m_programVersion, *m_ui);
    const bool offered = checker.checkupdate();
    m_checking = false;
    if (!offered)
        return false;
    m_worker = new TMyThread(m_settings, checker.verifiedList(), *m_ui, m_restart);
    m_worker->start();
    return true;
}

} // namespace tesvane::update
