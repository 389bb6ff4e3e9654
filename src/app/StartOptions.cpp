#include "StartOptions.h"
#include "ProgramName.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

namespace tesvane::app {

namespace {

// QCommandLineParser's own words are English; the program speaks Chinese.
QString parseErrorText(const QCommandLineParser &parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString name = unknown.first();
        return QStringLiteral("未知的选项 %1%2。")
            .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
    }
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    const QRegularExpressionMatch match = quoted.match(parser.errorText());
    if (match.hasMatch())
        return QStringLiteral("选项 %1 缺少值。").arg(match.captured(1));
    return QStringLiteral("命令行有误。");
}

// Every option counts once: a second value would silently win or lose.
QString repeatedOption(const QCommandLineParser &parser, const QList<QCommandLineOption> &options)
{
    QSet<QString> seen;
    for (const QString &given : parser.optionNames()) {
        QString name = given;
        for (const QCommandLineOption &option : options) {
            if (option.names().contains(given))
                name = option.names().last();
        }
        if (seen.contains(name))
            return QStringLiteral("选项 --%1 只能给一次。").arg(name);
        seen.insert(name);
    }
    return {};
}

} // namespace

StartOptions parseStartOptions(const QStringList &arguments, const QString &defaultDatabase)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(TESVANE_PROGRAM_NAME "：木材码单、统计与备份。"));
    const QString databaseDefault = QDir::isRelativePath(defaultDatabase)
        ? QStringLiteral("当前文件夹中的 %1").arg(defaultDatabase)
        : QDir::toNativeSeparators(defaultDatabase);
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("SQLite 数据库文件（默认：%1）。")
                                          .arg(databaseDefault),
                                      QStringLiteral("PATH"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("设置文件（默认：当前用户的设置文件）。"),
                                    QStringLiteral("FILE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("显示本帮助后退出。"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("显示版本后退出。"));
    const QCommandLineOption exportSheet(QStringLiteral("export-sheet"),
                                         QStringLiteral("把已保存订单的码单写成 PDF（写到 --output）"
                                                        "后退出；不打开窗口。"),
                                         QStringLiteral("ORDER_NUMBER"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("--export-sheet、--statement 或 --compare-scales 写出的 "
                                                   "PDF 文件，或 --backup 写出的备份文件。"),
                                    QStringLiteral("FILE"));
    const QCommandLineOption update(QStringLiteral("update"),
                                    QStringLiteral("检查在线更新，下载并在本次运行后安装，不打开窗口"
                                                   "（给出此选项即表示同意）。退出码 0：已下载更新；"
                                                   "1：没有安装更新；2：用法或设置错误。"));
    const QCommandLineOption backup(QStringLiteral("backup"),
                                    QStringLiteral("备份 SQLite 数据库（到备份文件夹，或到 --output "
                                                   "FILE）并输出备份的路径；不打开窗口。退出码 0，"
                                                   "或 1 并说明原因。"));
    const QCommandLineOption restore(QStringLiteral("restore"),
                                     QStringLiteral("用备份文件替换 SQLite 数据库，当前数据库另存在它"
                                                    "旁边；不打开窗口。退出码 0，或 1 并说明原因。"),
                                     QStringLiteral("FILE"));
    const QCommandLineOption serveYard(QStringLiteral("serve-yard"),
                                       QStringLiteral("不打开窗口，在局域网上提供手机检尺服务，输出配对地址，"
                                                      "直到收到 SIGTERM 或 Ctrl+C。"));
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("--serve-yard 监听的地址（默认：本机所有地址）。"),
                                    QStringLiteral("ADDR"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("--serve-yard 的端口（默认：8765）。"),
                                  QStringLiteral("N"));
    parser.addOptions({database, config, exportSheet, output, update, backup, restore, serveYard,
                       listen, port});
    const stats::StatsCommandLine statsOptions;
    parser.addOptions(statsOptions.options());
    const compare::CompareCommandLine compareOptions;
    parser.addOptions(compareOptions.options());
    const ImportCommandLine importOptions;
    parser.addOptions(importOptions.options());
    parser.addOptions({help, version});

    StartOptions options;
    options.helpText = parser.helpText()
                           .replace(QStringLiteral("Usage: <executable_name> [options]"),
                                    QStringLiteral("用法：tesvane [选项]"))
                           .replace(QStringLiteral("Options:"), QStringLiteral("选项："));
    if (!parser.parse(arguments)) {
        options.error = parseErrorText(parser);
        return options;
    }
    if (!parser.positionalArguments().isEmpty()) {
        options.error = QStringLiteral("多余的参数“%1”。").arg(parser.positionalArguments().first());
        return options;
    }
    options.error = repeatedOption(parser, QList<QCommandLineOption>{database, config, help, version,
                                                                     exportSheet, output, update,
                                                                     backup, restore, serveYard,
                                                                     listen, port}
                                               + statsOptions.options() + compareOptions.options()
                                               + importOptions.options());
    if (!options.error.isEmpty())
        return options;
    options.databasePath = parser.isSet(database) ? parser.value(database) : defaultDatabase;
    options.configFile = parser.value(config);
    options.showHelp = parser.isSet(help);
    options.showVersion = parser.isSet(version);
    options.exportSheet = parser.value(exportSheet);
    options.outputPath = parser.value(output);
    if (parser.isSet(exportSheet) && (options.exportSheet.isEmpty() || options.outputPath.isEmpty()))
        options.error = QStringLiteral("--export-sheet 需要订单编号和 --output FILE。");
    else if (parser.isSet(output) && !parser.isSet(exportSheet) && !parser.isSet(backup)
             && !parser.isSet(QStringLiteral("statement"))
             && !parser.isSet(QStringLiteral("compare-scales")))
        options.error = QStringLiteral("--output 只用于 --export-sheet、--statement、--compare-scales 或 --backup。");
    options.runUpdate = parser.isSet(update);
    options.runBackup = parser.isSet(backup);
    options.restoreFrom = parser.value(restore);
    if (options.error.isEmpty() && parser.isSet(restore) && options.restoreFrom.isEmpty())
        options.error = QStringLiteral("--restore 需要一个备份文件。");
    const bool import = importOptions.isRequested(parser);
    if (options.error.isEmpty())
        options.error = import ? importOptions.read(parser, &options.import)
                               : statsOptions.read(parser, options.outputPath, &options.stats);
    if (options.error.isEmpty() && !import)
        options.error = importOptions.read(parser, &options.import);
    if (options.error.isEmpty())
        options.error = compareOptions.read(parser, options.outputPath, &options.compare);
    options.serveYard.requested = parser.isSet(serveYard);
    options.serveYard.listen = parser.value(listen);
    if (parser.isSet(port)) {
        bool ok = false;
        const uint number = parser.value(port).toUInt(&ok);
        if (!ok || number == 0 || number > 65535)
            options.error = QStringLiteral("--port 需要 1 到 65535 之间的端口号。");
        else
            options.serveYard.port = quint16(number);
    }
    if (options.error.isEmpty() && !options.serveYard.requested
        && (parser.isSet(listen) || parser.isSet(port)))
        options.error = QStringLiteral("--listen 和 --port 只用于 --serve-yard。");
    // Each of these runs without a window and exits: one per start.
    const int commands = int(parser.isSet(exportSheet)) + int(options.runUpdate)
                         + int(options.runBackup) + int(parser.isSet(restore))
                         + int(options.stats.command != stats::StatsRequest::Command::None);
    if (options.error.isEmpty() && commands > 1)
        options.error = QStringLiteral("--export-sheet、--update、--stats、--statement、--backup 和 "
                                       "--restore 不能同时使用。");
    // With --import the statistics' options are not read: look at them here.
    else if (options.error.isEmpty() && import
             && (commands > 0 || options.compare.requested || parser.isSet(QStringLiteral("stats"))
                 || parser.isSet(QStringLiteral("statement"))))
        options.error = QStringLiteral("--import 不能与其他命令一起使用。");
    if (options.error.isEmpty() && options.serveYard.requested
        && (commands > 0 || import || options.compare.requested))
        options.error = QStringLiteral("--serve-yard 不能与其他命令一起使用。");
    if (options.error.isEmpty() && options.compare.requested && commands > 0)
        options.error = QStringLiteral("--compare-scales 不能与 --export-sheet、--update、--stats、"
                                       "--statement、--backup 或 --restore 同时使用。");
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
