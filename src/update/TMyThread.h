#pragma once

#include "UpdateSettings.h"

#include <QByteArray>
#include <QThread>

namespace tesvane::update {

class RestartRequest;
class UpdateUi;

// The download worker: runs one download run and, when the main program file
// arrived, raises the restart request. The request goes up only after the
// whole run has ended, since the replacement moves every downloaded file.
// The worker deletes itself when it has finished.
class TMyThread : public QThread
{
    Q_OBJECT
public:
    TMyThread(UpdateSettings settings, QByteArray verifiedList, UpdateUi &ui,
              RestartRequest &restart, QObject *parent = nullptr);

protected:
    void run() override;

private:
    UpdateSettings m_settings;
    QByteArray m_list;
    UpdateUi &m_ui;
    RestartRequest &m_restart;
};

} // namespace tesvane::update
