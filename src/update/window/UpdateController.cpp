#include "UpdateController.h"

#include "update/TMyThread.h"
#include "update/UpdateCheck.h"
#include "update/UpdateTexts.h"
#include "WindowUpdateUi.h"

#include <QThread>

namespace tesvane::update {

namespace {

// Interrupts a thread, waits for it and deletes it. Nothing it waits for
// runs on this thread any more (the questions are answered by shutDown), so
// no events need serving meanwhile.
void stopAndDelete(QThread *thread)
{
    if (!thread)
        return;
    thread->requestInterruption();
    thread->wait();
    delete thread;
}

} // namespace

UpdateController::UpdateController(QWidget *window, QLabel *statusPanel,
                                   QProgressBar *progressBar, QObject *parent)
    : QObject(parent), m_ui(new WindowUpdateUi(window, statusPanel, progressBar, this))
{
}

UpdateController::~UpdateController()
{
    m_ui->shutDown();
    stopAndDelete(m_check.data());
    stopAndDelete(m_worker.data());
}

bool UpdateController::isDownloading() const
{
    return !m_worker.isNull() && m_worker->isRunning();
}

bool UpdateController::checkAndDownload()
{
    if (isChecking())
        return false;
    if (m_settings.installedByPackage) {
        m_ui->showStatus(texts::packageManaged);
        return false;
    }
    if (isDownloading()) {
        m_ui->showStatus(texts::busy);
        return false;
    }
    // The check reports into the window through m_ui, which carries every
    // call to the window's thread.
    QThread *check = QThread::create([this, settings = m_settings, version = m_programVersion] {
        UpdateChecker checker(settings, version, *m_ui);
        checker.setCancelled([] { return QThread::currentThread()->isInterruptionRequested(); });
        const bool offered = checker.checkupdate();
        const QByteArray list = checker.verifiedList();
        QMetaObject::invokeMethod(
            this, [this, offered, list] { checked(offered, list); }, Qt::QueuedConnection);
    });
    connect(check, &QThread::finished, check, &QObject::deleteLater);
    m_check = check;
    check->start();
    return true;
}

void UpdateController::checked(bool offered, const QByteArray &verifiedList)
{
    m_check = nullptr; // it ends and deletes itself
    if (offered) {
        m_worker = new TMyThread(m_settings, verifiedList, *m_ui);
        connect(m_worker, &TMyThread::restartRequested, this, &UpdateController::restartRequested,
                Qt::QueuedConnection);
        m_worker->start();
    }
    emit checkFinished(offered);
}

} // namespace tesvane::update
