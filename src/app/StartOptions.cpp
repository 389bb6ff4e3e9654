#include "StartOptions.h"
#include "ProgramName.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tesvane::app {

StartOptions parseStartOptions(const QStringList &arguments, const QString &defaultDatabase)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(TESVANE_PROGRAM_NAME ": tally sheets for timber traders."));
    const QString databaseDefault = QDir::isRelativePath(defaultDatabase)
        ? QStringLiteral("%1 in the current folder").arg(defaultDatabase)
        : QDir::toNativeSeparators(defaultDatabase);
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("The SQLite database file (default %1).")
                                          .arg(databaseDefault),
                                      QStringLiteral("PATH"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("The settings file (default: the per-user "
                                                   "settings file)."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption exportSheet(QStringLiteral("export-sheet"),
                                         QStringLiteral("Write the tally sheet of a stored order "
                                                        "as PDF (to --output) and exit; no window."),
                                         QStringLiteral("ORDER_NUMBER"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("The PDF file written by --export-sheet or "
                                                   "--statement, or the backup file written by "
                                                   "--backup."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption update(QStringLiteral("update"),
                                    QStringLiteral("Check for an online update, download it and "
                                                   "install it after this run, without a window "
                                                   "(this option gives the consent). Exit code 0: "
                                                   "update downloaded; 1: none installed; 2: usage "
                                                   "or settings error."));
    const QCommandLineOption backup(QStringLiteral("backup"),
                                    QStringLiteral("Back the SQLite database up (into the backup "
                                                   "folder, or to --output FILE) and print the "
                                                   "backup's path; no window. Exit code 0, or 1 "
                                                   "with the reason."));
    const QCommandLineOption restore(QStringLiteral("restore"),
                                     QStringLiteral("Replace the SQLite database by a backup file, "
                                                    "keeping the current one beside it; no window. "
                                                    "Exit code 0, or 1 with the reason."),
                                     QStringLiteral("FILE"));
    parser.addOptions({database, config, exportSheet, output, update, backup, restore});
    const stats::StatsCommandLine statsOptions;
    parser.addOptions(statsOptions.options());
    const compare::CompareCommandLine compareOptions;
    parser.addOptions(compareOptions.options());
    const ImportCommandLine importOptions;
    parser.addOptions(importOptions.options());
    parser.addOptions({help, version});

    StartOptions options;
    options.helpText = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("tesvane"));
    options.shortUsageError = arguments.contains(QStringLiteral("--import"));
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    if (!parser.positionalArguments().isEmpty()) {
        options.error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return options;
    }
    options.databasePath = parser.isSet(database) ? parser.value(database) : defaultDatabase;
    options.configFile = parser.value(config);
    options.showHelp = parser.isSet(help);
    options.showVersion = parser.isSet(version);
    options.exportSheet = parser.value(exportSheet);
    options.outputPath = parser.value(output);
    if (parser.isSet(exportSheet) && (options.exportSheet.isEmpty() || options.outputPath.isEmpty()))
        options.error = QStringLiteral("--export-sheet needs an order number and --output FILE");
    else if (parser.isSet(output) && !parser.isSet(exportSheet) && !parser.isSet(backup)
             && !parser.isSet(QStringLiteral("statement"))
             && !parser.isSet(QStringLiteral("compare-scales")))
        options.error = QStringLiteral("--output is only used with --export-sheet, --statement or --backup");
    options.runUpdate = parser.isSet(update);
    options.runBackup = parser.isSet(backup);
    options.restoreFrom = parser.value(restore);
    if (options.error.isEmpty() && parser.isSet(restore) && options.restoreFrom.isEmpty())
        options.error = QStringLiteral("--restore needs a FILE");
    const bool import = importOptions.isRequested(parser);
    if (options.error.isEmpty())
        options.error = import ? importOptions.read(parser, &options.import)
                               : statsOptions.read(parser, options.outputPath, &options.stats);
    if (options.error.isEmpty() && !import)
        options.error = importOptions.read(parser, &options.import);
    if (options.error.isEmpty())
        options.error = compareOptions.read(parser, options.outputPath, &options.compare);
    // Each of these runs without a window and exits: one per start.
    const int commands = int(parser.isSet(exportSheet)) + int(options.runUpdate)
                         + int(options.runBackup) + int(parser.isSet(restore))
                         + int(options.stats.command != stats::StatsRequest::Command::None);
    if (options.error.isEmpty() && commands > 1)
        options.error = QStringLiteral("--export-sheet, --update, --stats, --statement, --backup and "
                                       "--restore cannot be combined");
    // With --import the statistics' options are not read: look at them here.
    else if (options.error.isEmpty() && import
             && (commands > 0 || options.compare.requested || parser.isSet(QStringLiteral("stats"))
                 || parser.isSet(QStringLiteral("statement"))))
        options.error = QStringLiteral("--import 不能与其他命令一起使用。");
    if (options.error.isEmpty() && options.compare.requested && commands > 0)
        options.error = QStringLiteral("--compare-scales 不能与 --export-sheet、--update、--stats、"
                                       "--statement、--backup 或 --restore 同时使用");
    return options;
}

std::unique_ptr<QSettings> openProgramSettings(const QString &configFile, QString *error)
{
    const QString shown = QDir::toNativeSeparators(configFile);
    if (!configFile.isEmpty()) {
        // A file that is there but cannot be read must not pass for a new,
        // empty one: the program would open another database than the one
        // the settings name.
        const QFileInfo file(configFile);
        if (file.isDir()) {
            *error = QStringLiteral("无法读取设置文件“%1”：这是一个文件夹。").arg(shown);
            return nullptr;
        }
        if (file.exists() && !file.isReadable()) {
            *error = QStringLiteral("无法读取设置文件“%1”：没有读取权限。").arg(shown);
            return nullptr;
        }
    }
    auto settings = configFile.isEmpty()
                        ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                      QStringLiteral(TESVANE_PROGRAM_NAME), QStringLiteral("tesvane"))
                        : std::make_unique<QSettings>(configFile, QSettings::IniFormat);
    const QString name = QDir::toNativeSeparators(settings->fileName());
    switch (settings->status()) {
    case QSettings::NoError:
        return settings;
    case QSettings::AccessError:
        *error = QStringLiteral("无法读取设置文件“%1”。").arg(name);
        break;
    case QSettings::FormatError:
        *error = QStringLiteral("设置文件“%1”格式错误，无法读取。").arg(name);
        break;
    }
    return nullptr;
}

} // namespace tesvane::app
