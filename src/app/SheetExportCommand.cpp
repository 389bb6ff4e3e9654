#include "SheetExportCommand.h"

#include "cli/ExitCodes.h"
#include "report/StoredSheet.h"
#include "report/TallySheetPrint.h"

#include <QDir>
#include <QFile>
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
    // Exporting reads an existing database; it never creates one.
    if (database.isFile() && !QFile::exists(database.path))
        return fail(QStringLiteral("找不到数据库文件“%1”。")
                        .arg(QDir::toNativeSeparators(database.path)));
    // Reading only: a database the user may not write is still exported.
    data::DatabaseOptions reading = database;
    reading.readOnly = true;
    data::OpenFailure failure = data::OpenFailure::None;
    const QString openError = data::openConnection(reading, exportConnection, &failure);
    if (!openError.isEmpty()) {
        fail(openError);
        return failure == data::OpenFailure::OlderLayout ? cli::olderLayoutExit : 1;
    }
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
