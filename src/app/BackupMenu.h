#pragma once

namespace tesvane::backup {
class BackupController;
}
namespace tesvane::settings {
class TForm2;
}

namespace tesvane::app {

class TForm1;

// Ties the main window's 备份 menu and its backup panel to the backups; after
// a restore the settings window (if any) and the main list read the restored
// database.
void attachBackups(TForm1 &mainWindow, backup::BackupController &backups,
                   settings::TForm2 *settingsWindow);

} // namespace tesvane::app
