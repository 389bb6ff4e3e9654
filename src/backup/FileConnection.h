#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::backup {

// A private connection to one SQLite file for the duration of a backup step,
// on the thread that creates it. Never creates the file.
class FileConnection
{
public:
    enum class Mode {
        Live,     // a database other connections may be writing: read-only, locking as usual
        Finished, // a file nobody else writes (a backup, a copy): read-only and immutable,
                  // so that checking it leaves no journal or lock file behind
        Writable, // read and write, for taking over the live database before a restore
    };

    FileConnection(const QString &path, Mode mode);
    ~FileConnection();
    FileConnection(const FileConnection &) = delete;
    FileConnection &operator=(const FileConnection &) = delete;

    bool isOpen() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QSqlDatabase db() const;

private:
    QString m_name;
    QString m_error;
};

} // namespace tesvane::backup
