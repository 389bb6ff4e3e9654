#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::app {

// The desktop entry's id; also the icon's name and the desktop file name the
// window system is told, so that the window gets the menu entry's icon.
QString applicationId();

// True when the program file sits in an installed layout: in the binaries
// folder of a prefix whose data folder holds the program's desktop entry
// (.../bin/tesvane beside .../share/applications/<id>.desktop), as both the
// Debian package and "cmake --install" lay it out, wherever the prefix is.
// A program in its build folder or copied anywhere else is not installed.
bool isInstalledProgram(const QString &programFile);

// The database used without --database: for an installed program db.sqlite
// in the user's data folder, else db.sqlite in the current folder.
QString defaultDatabasePath(const QString &programFile, const QString &userDataFolder);
// The same for the running program.
QString defaultDatabasePath();

// The per-user folder of an installed program's data (~/.local/share/Tesvane
// on Linux), named like the settings folder.
QString userDataFolder();

// The running program's file, also before the application object exists
// (empty where it cannot be told).
QString runningProgramFile();

// Makes the user's data folder when the database file belongs there; any
// other folder must already exist (opening the file reports it missing).
void makeUserDataFolderFor(const QString &databasePath);

// Where the open database lives, for the main window: the SQLite file's
// absolute path, or the database name and server.
QString databaseLocationText(const QSqlDatabase &db);

} // namespace tesvane::app
