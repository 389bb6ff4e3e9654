#include "CompareCommand.h"

#include "CompareText.h"
#include "ComparisonSheet.h"
#include "StoredComparison.h"
#include "cli/CheckedOutput.h"
#include "cli/ReadingDatabase.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QSqlDatabase>

namespace tesvane::compare {

namespace {

const QString commandConnection = QStringLiteral("tesvane.compare");

int compareOn(const QSqlDatabase &db, const CompareRequest &request, FILE *out, FILE *err)
{
    QString error;
    const auto scales = scalesNamed(request.scales, &error);
    if (!scales)
        return cli::failWith(err, error);
    LoadFailure failure = LoadFailure::None;
    const auto comparison = loadComparison(db, request.orderNumber, *scales, &failure, &error);
    if (!comparison)
        return cli::failWith(err, error);
    if (request.outputPath.isEmpty()) {
        const QString lost = cli::writeChecked(out, comparisonText(*comparison));
        return lost.isEmpty() ? 0 : cli::failWith(err, lost);
    }
    if (!writeComparisonPdf(*comparison, request.outputPath, &error, QDateTime::currentDateTime(),
                            request.language))
        return cli::failWith(err, error);
    return 0;
}

} // namespace

CompareCommandLine::CompareCommandLine()
    : m_compare(QStringLiteral("compare-scales"),
                QStringLiteral("按几种检尺法对照已保存的原木订单的材积后退出，不打开窗口："
                               "输出以制表符分隔的文字，或把材积对照表写成 PDF（写到 --output）。"
                               "退出码 0；1：没有此订单；2：用法错误；3：数据库须先用本版本的程序打开一次。"),
                QStringLiteral("ORDER")),
      m_scales(QStringLiteral("scales"),
               QStringLiteral("--compare-scales 对照的尺规，以逗号分隔（默认 jas,gost,brereton；"
                              "tesvane-calc scales 列出全部尺规）。"),
               QStringLiteral("NAMES"))
{
}

QList<QCommandLineOption> CompareCommandLine::options() const
{
    return {m_compare, m_scales};
}

QString CompareCommandLine::read(const QCommandLineParser &parser, const QString &outputPath,
                                 CompareRequest *request, report::SheetLanguage language) const
{
    request->requested = parser.isSet(m_compare);
    if (!request->requested) {
        if (parser.isSet(m_scales))
            return QStringLiteral("--scales 只能与 --compare-scales 一起使用");
        return {};
    }
    request->orderNumber = parser.value(m_compare);
    if (request->orderNumber.trimmed().isEmpty())
        return QStringLiteral("--compare-scales 需要订单编号");
    request->outputPath = outputPath;
    request->language = language;
    request->scales = defaultScaleNames();
    if (parser.isSet(m_scales)) {
        request->scales.clear();
        for (const QString &name : parser.value(m_scales).split(QLatin1Char(',')))
            request->scales << name.trimmed();
    }
    QString error;
    if (!scalesNamed(request->scales, &error))
        return QStringLiteral("--scales：") + error;
    return {};
}

int runCompareCommand(const data::DatabaseOptions &database, const CompareRequest &request,
                      FILE *out, FILE *err)
{
    if (const auto failed = cli::openForReading(database, commandConnection, err))
        return *failed;
    const int exitCode =
        compareOn(QSqlDatabase::database(commandConnection, false), request, out, err);
    data::closeConnection(commandConnection);
    return exitCode;
}

} // namespace tesvane::compare
