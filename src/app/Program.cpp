#include "Program.h"

#include "ApplicationSetup.h"
#include "BackupMenu.h"
#include "DataLocation.h"
#include "ImportOrderCommand.h"
#include "OrderCommands.h"
#include "SheetExportCommand.h"
#include "SettingKeys.h"
#include "StartOptions.h"
#include "TForm1.h"
#include "YardCommand.h"
#include "backup/window/BackupController.h"
#include "backup/BackupSettings.h"
#include "backup/CommandLine.h"
#include "data/Connection.h"
#include "editor/window/TForm3.h"
#include "settings/TForm2.h"
#include "ui/FocusFrames.h"
#include "ui/Messages.h"
#include "update/CommandLineUpdate.h"
#include "update/ProgramVersion.h"
#include "yard/ServeCommand.h"
#include "ProgramName.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QDir>
#include <QSettings>
#include <cstdio>
#include <functional>

namespace tesvane::app {

namespace {

void printOut(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

data::DatabaseOptions databaseOptions(const QSettings &settings, const QString &path)
{
    data::DatabaseOptions options;
    options.driver = settingKeys::databaseDriver.read(settings).toString();
    options.path = path;
    options.host = settingKeys::databaseHost.read(settings).toString();
    options.port = settingKeys::databasePort.read(settings).toInt();
    options.user = settingKeys::databaseUser.read(settings).toString();
    options.password = settingKeys::databasePassword.read(settings).toString();
    bool isNumber = false;
    const int busyTimeoutMs = settingKeys::databaseBusyTimeout.read(settings).toInt(&isNumber);
    if (isNumber && busyTimeoutMs >= 0)
        options.busyTimeoutMs = busyTimeoutMs;
    return options;
}

update::UpdateSettings updateSettings(const QSettings &settings)
{
    update::UpdateSettings values;
    values.baseUrl = settingKeys::updateBaseUrl.read(settings).toString();
    values.settingsFile = QDir::toNativeSeparators(settings.fileName());
    values.publicKey = settingKeys::updatePublicKey.read(settings).toString();
    values.programFile = QCoreApplication::applicationFilePath();
    values.installedByPackage = isInstalledProgram(values.programFile);
    return values;
}

// Settings that cannot be read stop every mode before anything is opened
// or created (exit status settingsError); the window mode shows why as well.
constexpr int settingsError = 2;

std::unique_ptr<QSettings> readSettings(const StartOptions &options, bool showMessageBox)
{
    QString error;
    auto settings = openProgramSettings(options.configFile, &error);
    if (!settings) {
        printOut(stderr, error + QLatin1Char('\n'));
        if (showMessageBox)
            ui::Messages::error(nullptr, error);
    }
    return settings;
}

backup::BackupPlace backupPlace(const QSettings &settings, const QString &databasePath)
{
    return backup::backupPlace(databasePath, settingKeys::backupFolder.read(settings),
                               settingKeys::backupKeep.read(settings));
}

// --backup and --restore: no window, no display.
int runBackupCommand(int argc, char **argv, const StartOptions &options)
{
    QCoreApplication application(argc, argv);
    const auto settings = readSettings(options, false);
    if (!settings)
        return settingsError;
    const data::DatabaseOptions database = databaseOptions(*settings, options.databasePath);
    if (options.runBackup)
        return backup::backupCommand(database, backupPlace(*settings, database.path),
                                     options.outputPath);
    return backup::restoreCommand(database, options.restoreFrom);
}

// The sheet export and the statistics draw text and PDFs but show no window:
// they must run without a display.
int runPrintingCommand(int argc, char **argv, const StartOptions &options,
                       const std::function<int(const data::DatabaseOptions &)> &command)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const auto settings = readSettings(options, false);
    if (!settings)
        return settingsError;
    return command(databaseOptions(*settings, options.databasePath));
}

int runCommandLineUpdate(int argc, char **argv, const StartOptions &options)
{
    QCoreApplication application(argc, argv);
    const auto settings = readSettings(options, false);
    if (!settings)
        return settingsError;
    return update::runCommandLineUpdate(updateSettings(*settings),
                                        update::currentProgramVersionNumber(), QDir::currentPath(),
                                        QCoreApplication::applicationPid(), stdout);
}

// --import: no window, no display.
int runImport(int argc, char **argv, const StartOptions &options)
{
    QCoreApplication application(argc, argv);
    const auto settings = readSettings(options, false);
    if (!settings)
        return settingsError;
    return runImportCommand(databaseOptions(*settings, options.databasePath), options.import,
                            stdout, stderr);
}

// --serve-yard: no window, no display; runs until stopped.
int runServeYard(int argc, char **argv, const StartOptions &options)
{
    QCoreApplication application(argc, argv);
    const auto settings = readSettings(options, false);
    if (!settings)
        return settingsError;
    return yard::runServeCommand(databaseOptions(*settings, options.databasePath),
                                 options.serveYard, stdout, stderr);
}

} // namespace

int runProgram(int argc, char **argv)
{
    // The command line is read before any window system is touched, so help,
    // version and usage errors work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartOptions options = parseStartOptions(arguments);
    if (!options.error.isEmpty()) {
        printOut(stderr, QStringLiteral("tesvane: %1\n用 --help 查看用法。\n").arg(options.error));
        return 2;
    }
    if (options.showHelp) {
        printOut(stdout, options.helpText);
        return 0;
    }
    if (options.showVersion) {
        printOut(stdout, QStringLiteral("tesvane %1\n").arg(update::programVersionText()));
        return 0;
    }

    if (!options.runUpdate)
        makeUserDataFolderFor(options.databasePath);
    if (!options.exportSheet.isEmpty())
        return runPrintingCommand(argc, argv, options, [&](const data::DatabaseOptions &database) {
            return exportSheetCommand(database, options.exportSheet, options.outputPath);
        });
    if (options.runUpdate)
        return runCommandLineUpdate(argc, argv, options);
    if (options.stats.command != stats::StatsRequest::Command::None)
        return runPrintingCommand(argc, argv, options, [&](const data::DatabaseOptions &database) {
            return stats::runStatsCommand(database, options.stats, stdout, stderr);
        });
    if (options.runBackup || !options.restoreFrom.isEmpty())
        return runBackupCommand(argc, argv, options);
    if (options.compare.requested)
        return runPrintingCommand(argc, argv, options, [&](const data::DatabaseOptions &database) {
            return compare::runCompareCommand(database, options.compare, stdout, stderr);
        });
    if (options.receiving.requested)
        return runPrintingCommand(argc, argv, options, [&](const data::DatabaseOptions &database) {
            return receiving::runReceivingCommand(database, options.receiving, stdout, stderr);
        });
    if (!options.import.file.isEmpty())
        return runImport(argc, argv, options);
    if (options.serveYard.requested)
        return runServeYard(argc, argv, options);

    QApplication application(argc, argv);
    setUpApplication();
    ui::showKeyboardFocus();

    const auto settings = readSettings(options, true);
    if (!settings)
        return settingsError;
    // Every window opens its own connection with the same options.
    const data::DatabaseOptions database = databaseOptions(*settings, options.databasePath);
    const QString error = data::openConnection(database, data::connections::mainWindow);
    if (!error.isEmpty()) {
        printOut(stderr, error + QLatin1Char('\n'));
        ui::Messages::error(nullptr, error);
        return 1;
    }

    // Watches for writes from here on, so the end of the run knows whether a
    // backup is due.
    backup::BackupController backups(database, backupPlace(*settings, database.path));
    int exitCode = 0;
    {
        TForm1 mainWindow(QSqlDatabase::database(data::connections::mainWindow));
        mainWindow.setUpdateSettings(updateSettings(*settings));
        mainWindow.FormCreate();
        QString windowError = data::openConnection(database, data::connections::settingsWindow);
        if (windowError.isEmpty())
            windowError = data::openConnection(database, data::connections::editor);
        if (!windowError.isEmpty()) {
            ui::Messages::error(nullptr, windowError);
            exitCode = 1;
        } else {
            settings::TForm2 settingsWindow(
                QSqlDatabase::database(data::connections::settingsWindow));
            settingsWindow.FormCreate();
            mainWindow.setSettingsWindow(&settingsWindow);
            // The order editor lives as long as the main window and is reused
            // by every order command.
            auto *editorWindow =
                new editor::TForm3(QSqlDatabase::database(data::connections::editor), &mainWindow);
            editorWindow->setSettings(settings.get());
            OrderCommands orderCommands(&mainWindow, editorWindow);
            orderCommands.setSettings(settings.get());
            ImportOrderCommand importCommand(&mainWindow, editorWindow, settings.get());
            attachBackups(mainWindow, backups, &settingsWindow);
            // 工具 → 手机检尺…, and the main list following the phones.
            new YardCommand(&mainWindow, database);
            mainWindow.show();
            backups.startIfDue(QDateTime::currentDateTime());
            exitCode = QApplication::exec();
            mainWindow.setSettingsWindow(nullptr);
        }
    }
    data::closeConnection(data::connections::editor);
    data::closeConnection(data::connections::settingsWindow);
    data::closeConnection(data::connections::mainWindow);
    const QString backupError = backups.backupAtExit();
    if (!backupError.isEmpty()) {
        const QString text = QStringLiteral("自动备份失败：%1").arg(backupError);
        printOut(stderr, text + QLatin1Char('\n'));
        ui::Messages::warning(nullptr, text);
    }
    return exitCode;
}

} // namespace tesvane::app
