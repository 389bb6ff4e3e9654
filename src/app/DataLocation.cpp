#include "DataLocation.h"
#include "OwnProgramFile.h"

#include "data/Connection.h"
#include "data/SqlDialect.h"
#include "ProgramName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef TESVANE_APP_ID
#error "TESVANE_APP_ID must name the desktop entry"
#endif
#ifndef TESVANE_INSTALLED_MARKER
#error "TESVANE_INSTALLED_MARKER must give the desktop entry's path relative to the binaries folder"
#endif

namespace tesvane::app {

namespace {
const QString databaseFileName = QStringLiteral("db.sqlite");
}

QString applicationId()
{
    return QStringLiteral(TESVANE_APP_ID);
}

bool isInstalledProgram(const QString &programFile)
{
    if (programFile.isEmpty())
        return false;
    // Resolves links such as /bin -> /usr/bin, so the layout is judged
    // where the file really is.
    const QFileInfo program(programFile);
    const QString real = program.canonicalFilePath();
    if (real.isEmpty())
        return false;
    const QDir binaries = QFileInfo(real).absoluteDir();
    return QFileInfo(binaries.filePath(QStringLiteral(TESVANE_INSTALLED_MARKER))).isFile();
}

QString defaultDatabasePath(const QString &programFile, const QString &userDataFolder)
{
    if (isInstalledProgram(programFile) && !userDataFolder.isEmpty())
        return QDir(userDataFolder).filePath(databaseFileName);
    return databaseFileName;
}

QString defaultDatabasePath()
{
    return defaultDatabasePath(runningProgramFile(), userDataFolder());
}

QString userDataFolder()
{
    // Not AppDataLocation: that follows the application name, which is the
    // title the window system shows, not the program's name.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(QStringLiteral(TESVANE_PROGRAM_NAME));
}

QString runningProgramFile()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return ownProgramFile();
}

void makeUserDataFolderFor(const QString &databasePath)
{
    const QString folder = userDataFolder();
    if (!folder.isEmpty() && QFileInfo(databasePath).absolutePath() == QDir(folder).absolutePath())
        QDir().mkpath(folder);
}

QString databaseLocationText(const QSqlDatabase &db)
{
    if (data::SqlDialect(db).isFile())
        return QStringLiteral("数据库：%1").arg(QDir::toNativeSeparators(data::openedFilePath(db)));
    QString server = db.hostName().isEmpty() ? QStringLiteral("本机") : db.hostName();
    if (db.port() > 0)
        server += QLatin1Char(':') + QString::number(db.port());
    return QStringLiteral("数据库：%1（服务器 %2）").arg(db.databaseName(), server);
}

} // namespace tesvane::app
