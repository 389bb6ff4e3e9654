#include "TMyThread.h"

#include "DownloadRun.h"
#include "UpdateTexts.h"
#include "UpdateUi.h"

namespace tesvane::update {

TMyThread::TMyThread(UpdateSettings settings, QByteArray verifiedList, UpdateUi &ui,
                     QObject *parent)
    : QThread(parent), m_settings(std::move(settings)), m_list(std::move(verifiedList)), m_ui(ui)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TMyThread::run()
{
    DownloadRun run(m_settings, m_list, m_ui);
    run.setCancelled([this] { return isInterruptionRequested(); });
    const DownloadResult result = run.downloadfiles();
    if (result.complete && !isInterruptionRequested()) {
        m_ui.showStatus(texts::succeeded);
        emit restartRequested(result.mainProgramPath);
    }
}

} // namespace tesvane::update
