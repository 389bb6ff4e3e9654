#include "ReceivingCommand.h"

#include "ReceivingSheet.h"
#include "ReceivingText.h"
#include "StoredReceiving.h"
#include "cli/CheckedOutput.h"
#include "cli/ReadingDatabase.h"
#include "rules/NumberReading.h"

#include <QCommandLineParser>
#include <QSqlDatabase>

namespace tesvane::receiving {

namespace {

const QString commandConnection = QStringLiteral("tesvane.receiving");

int checkOn(const QSqlDatabase &db, const ReceivingRequest &request, FILE *out, FILE *err)
{
    LoadFailure failure = LoadFailure::None;
    QString error;
    const auto check = loadReceivingCheck(db, request.packingOrder, request.tallies, &failure, &error);
    if (!check)
        return cli::failWith(err, error);
    if (request.outputPath.isEmpty()) {
        const QString lost = cli::writeChecked(out, receivingText(*check, request.price));
        return lost.isEmpty() ? 0 : cli::failWith(err, lost);
    }
    if (!writeReceivingPdf(*check, {request.price, defaultTolerancePercent, request.language},
                           request.outputPath, &error))
        return cli::failWith(err, error);
    return 0;
}

} // namespace

ReceivingCommandLine::ReceivingCommandLine()
    : m_check(QStringLiteral("receiving-check"),
              QStringLiteral("把导入的来货码单与核对它的检尺订单逐捆核对后退出，不打开窗口："
                             "输出以制表符分隔的文字，或把到货核对单写成 PDF（写到 --output）。"
                             "退出码 0；1：订单没有来货码单；2：用法错误；3：数据库须先用本版本的程序打开一次。"),
              QStringLiteral("ORDER")),
      m_received(QStringLiteral("received"),
                 QStringLiteral("--receiving-check 核对的检尺订单，以逗号分隔（默认：记为核对该码单的订单）。"),
                 QStringLiteral("ORDERS"))
{
}

QList<QCommandLineOption> ReceivingCommandLine::options() const
{
    return {m_check, m_received};
}

QString ReceivingCommandLine::read(const QCommandLineParser &parser, const QString &outputPath,
                                   report::SheetLanguage language, ReceivingRequest *request) const
{
    request->requested = parser.isSet(m_check);
    if (!request->requested) {
        if (parser.isSet(m_received))
            return QStringLiteral("--received 只能与 --receiving-check 一起使用");
        return {};
    }
    request->packingOrder = parser.value(m_check).trimmed();
    if (request->packingOrder.isEmpty())
        return QStringLiteral("--receiving-check 需要订单编号");
    if (parser.isSet(m_received)) {
        QStringList tallies;
        for (const QString &order : parser.value(m_received).split(QLatin1Char(','))) {
            if (order.trimmed().isEmpty())
                return QStringLiteral("--received 的订单编号不能为空");
            tallies << order.trimmed();
        }
        request->tallies = tallies;
    }
    const QString priceOption = QStringLiteral("price");
    if (parser.isSet(priceOption)) {
        const auto price = rules::readNumber(parser.value(priceOption));
        if (!price || *price < 0)
            return QStringLiteral("--price 需要一个不小于 0 的数：%1").arg(parser.value(priceOption));
        request->price = *price;
    }
    request->outputPath = outputPath;
    request->language = language;
    return {};
}

int runReceivingCommand(const data::DatabaseOptions &database, const ReceivingRequest &request,
                        FILE *out, FILE *err)
{
    if (const auto failed = cli::openForReading(database, commandConnection, err))
        return *failed;
    const int exitCode =
        checkOn(QSqlDatabase::database(commandConnection, false), request, out, err);
    data::closeConnection(commandConnection);
    return exitCode;
}

} // namespace tesvane::receiving
