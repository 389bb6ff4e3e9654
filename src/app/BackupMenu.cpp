#include "BackupMenu.h"

#include "TForm1.h"
#include "backup/window/BackupController.h"
#include "settings/TForm2.h"

#include <QAction>

namespace tesvane::app {

void attachBackups(TForm1 &mainWindow, backup::BackupController &backups,
                   settings::TForm2 *settingsWindow)
{
    backups.setWindow(&mainWindow, mainWindow.statusPanel3);
    backups.setAfterRestore([&mainWindow, settingsWindow] {
        if (settingsWindow)
            settingsWindow->FormCreate();
        mainWindow.refreshListKeepingRow();
    });
    QObject::connect(mainWindow.pmnBackupNow, &QAction::triggered, &backups,
                     &backup::BackupController::backupNow);
    QObject::connect(mainWindow.pmnRestore, &QAction::triggered, &backups,
                     &backup::BackupController::restore);
}

} // namespace tesvane::app
