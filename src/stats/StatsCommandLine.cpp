#include "StatsCommandLine.h"

#include "Statement.h"
#include "StatsText.h"
#include "cli/CheckedOutput.h"
#include "cli/ReadingDatabase.h"
#include "data/Names.h"

#include <QCommandLineParser>
#include <QSqlDatabase>

namespace tesvane::stats {

namespace {

const QString commandConnection = QStringLiteral("tesvane.stats");

bool readDate(const QString &text, const QString &option, QDate *date, QString *error)
{
    *date = QDate::fromString(text, data::names::dateFormat);
    if (date->isValid())
        return true;
    *error = QStringLiteral("--%1：“%2”不是 yyyy-MM-dd 格式的日期。").arg(option, text);
    return false;
}

QString readGroups(const QString &text, QList<GroupField> *groups)
{
    for (const QString &name : text.split(QLatin1Char(','))) {
        const auto field = fieldFromCommandName(name.trimmed());
        if (!field)
            return QStringLiteral("--group：未知的分组“%1”（可用 customer、species、month、kind、"
                                  "handler）。")
                .arg(name);
        if (groups->contains(*field))
            return QStringLiteral("--group：“%1”给了两次。").arg(name);
        groups->append(*field);
    }
    if (groups->size() > 2)
        return QStringLiteral("--group：最多两个分组。");
    return {};
}

void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int fail(FILE *err, const QString &message)
{
    print(err, QStringLiteral("tesvane: ") + message + QLatin1Char('\n'));
    return 1;
}

} // namespace

StatsCommandLine::StatsCommandLine()
    : m_stats(QStringLiteral("stats"),
              QStringLiteral("以制表符分隔的文本输出已保存订单的统计后退出；不打开窗口。")),
      m_statement(QStringLiteral("statement"),
                  QStringLiteral("把客户的对账单写成 PDF（写到 --output）后退出；不打开窗口。"
                                 "客户在该期间没有订单时退出码为 1。"),
                  QStringLiteral("CUSTOMER")),
      m_from(QStringLiteral("from"), QStringLiteral("计入的第一个检尺日期（yyyy-MM-dd）。"),
             QStringLiteral("DATE")),
      m_to(QStringLiteral("to"), QStringLiteral("计入的最后一个检尺日期（yyyy-MM-dd）。"),
           QStringLiteral("DATE")),
      m_kind(QStringLiteral("kind"), QStringLiteral("只统计原木订单（log）或锯材订单（sawn）。"),
             QStringLiteral("log|sawn")),
      m_customer(QStringLiteral("customer"), QStringLiteral("只统计这个客户（--stats）；--import 导入的订单的客户。"),
                 QStringLiteral("TEXT")),
      m_species(QStringLiteral("species"),
                QStringLiteral("只统计这个材种的明细（--stats）；--import 时码单中没有材种的行的材种。"), QStringLiteral("TEXT")),
      m_group(QStringLiteral("group"),
              QStringLiteral("按 customer（客户）、species（材种）、month（月份）、kind（订单类型）、"
                             "handler（经手人）中的一个或两个分组（--stats）。"),
              QStringLiteral("FIELD[,FIELD]"))
{
}

QList<QCommandLineOption> StatsCommandLine::options() const
{
    return {m_stats, m_statement, m_from, m_to, m_kind, m_customer, m_species, m_group};
}

QString StatsCommandLine::read(const QCommandLineParser &parser, const QString &outputPath,
                               StatsRequest *request) const
{
    *request = {};
    const bool stats = parser.isSet(m_stats);
    const bool statement = parser.isSet(m_statement);
    if (stats && statement)
        return QStringLiteral("--stats 和 --statement 不能同时使用。");
    if (!stats && !statement) {
        for (const QCommandLineOption &option : {m_from, m_to, m_kind, m_customer, m_species, m_group}) {
            if (parser.isSet(option))
                return QStringLiteral("--%1 只用于 --stats 或 --statement。")
                    .arg(option.names().first());
        }
        return {};
    }
    StatsFilter &filter = request->filter;
    QString error;
    if (parser.isSet(m_from) && !readDate(parser.value(m_from), QStringLiteral("from"), &filter.from, &error))
        return error;
    if (parser.isSet(m_to) && !readDate(parser.value(m_to), QStringLiteral("to"), &filter.to, &error))
        return error;
    if (filter.from.isValid() && filter.to.isValid() && filter.from > filter.to)
        return QStringLiteral("--from %1 晚于 --to %2。")
            .arg(parser.value(m_from), parser.value(m_to));

    if (statement) {
        for (const QCommandLineOption &option : {m_kind, m_customer, m_species, m_group}) {
            if (parser.isSet(option))
                return QStringLiteral("--%1 不用于 --statement。").arg(option.names().first());
        }
        request->command = StatsRequest::Command::Statement;
        filter.customer = parser.value(m_statement);
        if (filter.customer.isEmpty())
            return QStringLiteral("--statement 需要客户名称。");
        if (outputPath.isEmpty())
            return QStringLiteral("--statement 需要 --output FILE.pdf。");
        request->outputPath = outputPath;
        return {};
    }

    request->command = StatsRequest::Command::Stats;
    if (parser.isSet(m_kind)) {
        const QString kind = parser.value(m_kind);
        if (kind == QLatin1String("log"))
            filter.kind = OrderKindFilter::Log;
        else if (kind == QLatin1String("sawn"))
            filter.kind = OrderKindFilter::Sawn;
        else
            return QStringLiteral("--kind：“%1”既不是 log 也不是 sawn。").arg(kind);
    }
    filter.customer = parser.value(m_customer);
    filter.species = parser.value(m_species);
    // An empty name would quietly mean "every customer".
    if (parser.isSet(m_customer) && filter.customer.isEmpty())
        return QStringLiteral("--customer 需要客户名称。");
    if (parser.isSet(m_species) && filter.species.isEmpty())
        return QStringLiteral("--species 需要材种。");
    if (parser.isSet(m_group))
        return readGroups(parser.value(m_group), &filter.groups);
    return {};
}

int runStatsCommand(const data::DatabaseOptions &database, const StatsRequest &request, FILE *out,
                    FILE *err)
{
    if (const auto failed = cli::openForReading(database, commandConnection, err))
        return *failed;

    int exitCode = 0;
    {
        const QSqlDatabase db = QSqlDatabase::database(commandConnection, false);
        QString error;
        if (request.command == StatsRequest::Command::Stats) {
            StatsResult result;
            error = runStatistics(db, request.filter, &result);
            if (error.isEmpty()) {
                const QString lost = cli::writeChecked(out, tabSeparated(result, request.filter.groups));
                if (!lost.isEmpty())
                    exitCode = fail(err, lost);
            } else
                exitCode = fail(err, QStringLiteral("无法读取统计。详情：%1").arg(error));
        } else {
            Statement statement;
            if (!loadStatement(db, request.filter.customer, request.filter.from, request.filter.to,
                               &statement, &error))
                exitCode = fail(err, QStringLiteral("无法读取对账单。详情：%1").arg(error));
            else if (statement.orders.isEmpty())
                exitCode = fail(err, QStringLiteral("客户“%1”在 %2 没有订单，没有写出文件。")
                                         .arg(statement.customer, statement.periodText()));
            else if (!writeStatementPdf(statement, request.outputPath, &error))
                exitCode = fail(err, error);
        }
    }
    data::closeConnection(commandConnection);
    return exitCode;
}

} // namespace tesvane::stats
