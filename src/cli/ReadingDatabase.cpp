#include "ReadingDatabase.h"

#include "CheckedOutput.h"
#include "ExitCodes.h"

#include <QDir>
#include <QFile>

namespace tesvane::cli {

std::optional<int> openForReading(const data::DatabaseOptions &database, const QString &connection,
                                  std::FILE *err)
{
    if (database.isFile() && !QFile::exists(database.path))
        return failWith(err, QStringLiteral("找不到数据库文件“%1”。")
                                 .arg(QDir::toNativeSeparators(database.path)));
    // A database in a folder the user may not write is still read.
    data::DatabaseOptions reading = database;
    reading.readOnly = true;
    data::OpenFailure failure = data::OpenFailure::None;
    const QString openError = data::openConnection(reading, connection, &failure);
    if (openError.isEmpty())
        return std::nullopt;
    failWith(err, openError);
    return failure == data::OpenFailure::OlderLayout ? olderLayoutExit : 1;
}

} // namespace tesvane::cli
