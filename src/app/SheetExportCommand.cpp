#include "SheetExportCommand.h"

#include "cli/ReadingDatabase.h"
#include "report/StoredSheet.h"
#include "report/TallySheetPrint.h"

#include <QDir>
#include <QSqlDatabase>
#include <cstdio>

namespace tesvane::app {

namespace {

const QString exportConnection = QStringLiteral("tesvane.export");

int fail(const QString &message)
{
    std::fputs(("tesvane: " + message + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    return 1;
}

} // namespace

int exportSheetCommand(const data::DatabaseOptions &database, const QString &orderNumber,
                       const QString &outputPath)
{
    if (const auto failed = cli::openForReading(database, exportConnection, stderr))
        return *failed;
    if (data::isReadOnly(QSqlDatabase::database(exportConnection, false)))
        std::fputs(QStringLiteral("tesvane: 数据库“%1”不能写入，已以只读方式打开，"
                                  "不会保存任何内容。\n")
                       .arg(QDir::toNativeSeparators(database.path))
                       .toLocal8Bit()
                       .constData(),
                   stderr);

    int exitCode = 0;
    {
        bool notFound = false;
        QString error;
        const auto sheet = report::loadStoredSheet(QSqlDatabase::database(exportConnection, false),
                                                   orderNumber, &notFound, &error);
        if (notFound)
            exitCode = fail(QStringLiteral("数据库“%2”中没有订单编号为“%1”的订单。")
                                .arg(orderNumber, QDir::toNativeSeparators(database.path)));
        else if (!sheet)
            exitCode = fail(error);
        else if (!report::writeTallySheetPdf(*sheet, outputPath, &error))
            exitCode = fail(error);
    }
    data::closeConnection(exportConnection);
    return exitCode;
}

} // namespace tesvane::app
