#include "StartOptions.h"

#include <QCommandLineParser>
#include <QSettings>

namespace tesvane::app {

StartOptions parseStartOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tesvane: tally sheets for timber traders."));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("The SQLite database file (default db.sqlite "
                                                     "in the current folder)."),
                                      QStringLiteral("PATH"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("The settings file (default: the per-user "
                                                   "settings file)."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOptions({database, config, help, version});

    StartOptions options;
    options.helpText = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("tesvane"));
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    if (!parser.positionalArguments().isEmpty()) {
        options.error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return options;
    }
    if (parser.isSet(database))
        options.databasePath = parser.value(database);
    options.configFile = parser.value(config);
    options.showHelp = parser.isSet(help);
    options.showVersion = parser.isSet(version);
    return options;
}

std::unique_ptr<QSettings> openProgramSettings(const QString &configFile)
{
    if (!configFile.isEmpty())
        return std::make_unique<QSettings>(configFile, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Tesvane"), QStringLiteral("tesvane"));
}

} // namespace tesvane::app
