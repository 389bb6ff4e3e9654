#pragma once

#include "UpdateSettings.h"

#include <QByteArray>
#include <QThread>

namespace tesvane::update {

class UpdateUi;

// The download worker: runs one download run and, when the main program file
// arrived, asks for the restart. It asks only after the whole run has ended,
// since the replacement moves every downloaded file. The worker deletes
// itself when it has finished.
class TMyThread : public QThread
{
    Q_OBJECT
public:
    TMyThread(UpdateSettings settings, QByteArray verifiedList, UpdateUi &ui,
              QObject *parent = nullptr);

signals:
    // Emitted on the worker's thread: connect it queued.
    void restartRequested(const QString &mainProgramPath);

protected:
    void run() override;

private:
    UpdateSettings m_settings;
    QByteArray m_list;
    UpdateUi &m_ui;
};

} // namespace tesvane::update
