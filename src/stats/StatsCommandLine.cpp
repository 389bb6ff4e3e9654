#include "StatsCommandLine.h"

#include "Statement.h"
#include "StatsText.h"
#include "data/Names.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>

namespace tesvane::stats {

namespace {

const QString commandConnection = QStringLiteral("tesvane.stats");

bool readDate(const QString &text, const QString &option, QDate *date, QString *error)
{
    *date = QDate::fromString(text, data::names::dateFormat);
    if (date->isValid())
        return true;
    *error = QStringLiteral("--%1: \"%2\" is not a date of the form yyyy-MM-dd").arg(option, text);
    return false;
}

QString readGroups(const QString &text, QList<GroupField> *groups)
{
    for (const QString &name : text.split(QLatin1Char(','))) {
        const auto field = fieldFromCommandName(name.trimmed());
        if (!field)
            return QStringLiteral("--group: unknown field \"%1\" (use customer, species, month, "
                                  "kind or handler)")
                .arg(name);
        if (groups->contains(*field))
            return QStringLiteral("--group: \"%1\" is given twice").arg(name);
        groups->append(*field);
    }
    if (groups->size() > 2)
        return QStringLiteral("--group: at most two fields");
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
              QStringLiteral("Print the statistics of the stored orders as tab-separated text "
                             "and exit; no window.")),
      m_statement(QStringLiteral("statement"),
                  QStringLiteral("Write the statement of a customer as PDF (to --output) and "
                                 "exit; no window. Exit code 1 when the customer has no orders "
                                 "in the period."),
                  QStringLiteral("CUSTOMER")),
      m_from(QStringLiteral("from"), QStringLiteral("First tally date counted (yyyy-MM-dd)."),
             QStringLiteral("DATE")),
      m_to(QStringLiteral("to"), QStringLiteral("Last tally date counted (yyyy-MM-dd)."),
           QStringLiteral("DATE")),
      m_kind(QStringLiteral("kind"), QStringLiteral("Only log or only sawn-timber orders."),
             QStringLiteral("log|sawn")),
      m_customer(QStringLiteral("customer"), QStringLiteral("Only this customer (--stats)."),
                 QStringLiteral("TEXT")),
      m_species(QStringLiteral("species"),
                QStringLiteral("Only lines of this species (--stats)."), QStringLiteral("TEXT")),
      m_group(QStringLiteral("group"),
              QStringLiteral("Group by one or two of customer, species, month, kind, handler "
                             "(--stats)."),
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
        return QStringLiteral("--stats and --statement cannot be combined");
    if (!stats && !statement) {
        for (const QCommandLineOption &option : {m_from, m_to, m_kind, m_customer, m_species, m_group}) {
            if (parser.isSet(option))
                return QStringLiteral("--%1 is only used with --stats or --statement")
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
        return QStringLiteral("--from %1 is after --to %2")
            .arg(parser.value(m_from), parser.value(m_to));

    if (statement) {
        for (const QCommandLineOption &option : {m_kind, m_customer, m_species, m_group}) {
            if (parser.isSet(option))
                return QStringLiteral("--%1 is not used with --statement").arg(option.names().first());
        }
        request->command = StatsRequest::Command::Statement;
        filter.customer = parser.value(m_statement);
        if (filter.customer.isEmpty())
            return QStringLiteral("--statement needs the customer's name");
        if (outputPath.isEmpty())
            return QStringLiteral("--statement needs --output FILE.pdf");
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
            return QStringLiteral("--kind: \"%1\" is neither log nor sawn").arg(kind);
    }
    filter.customer = parser.value(m_customer);
    filter.species = parser.value(m_species);
    if (parser.isSet(m_group))
        return readGroups(parser.value(m_group), &filter.groups);
    return {};
}

int runStatsCommand(const data::DatabaseOptions &database, const StatsRequest &request, FILE *out,
                    FILE *err)
{
    // Reading never creates a database.
    if (database.isFile() && !QFile::exists(database.path))
        return fail(err, QStringLiteral("database file not found: %1")
                             .arg(QDir::toNativeSeparators(database.path)));
    const QString openError = data::openConnection(database, commandConnection);
    if (!openError.isEmpty())
        return fail(err, openError);

    int exitCode = 0;
    {
        const QSqlDatabase db = QSqlDatabase::database(commandConnection, false);
        QString error;
        if (request.command == StatsRequest::Command::Stats) {
            StatsResult result;
            error = runStatistics(db, request.filter, &result);
            if (error.isEmpty())
                print(out, tabSeparated(result, request.filter.groups));
            else
                exitCode = fail(err, error);
        } else {
            Statement statement;
            if (!loadStatement(db, request.filter.customer, request.filter.from, request.filter.to,
                               &statement, &error))
                exitCode = fail(err, error);
            else if (statement.orders.isEmpty())
                exitCode = fail(err, QStringLiteral("no orders of \"%1\" in %2; no file written")
                                         .arg(statement.customer, statement.periodText()));
            else if (!writeStatementPdf(statement, request.outputPath, &error))
                exitCode = fail(err, error);
        }
    }
    data::closeConnection(commandConnection);
    return exitCode;
}

} // namespace tesvane::stats
