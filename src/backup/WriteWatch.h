#pragma once

#include "FileConnection.h"

#include <memory>

namespace tesvane::backup {

// Tells whether anything was committed to the database since the watch
// started, by any connection of this program or another. It keeps a
// read-only connection of its own, which never writes, and compares
// SQLite's data_version: that number changes exactly when some other
// connection commits.
class WriteWatch
{
public:
    explicit WriteWatch(const QString &databasePath);
    ~WriteWatch();

    bool isWatching() const { return m_connection != nullptr; }
    bool sawWrites() const;

    // A restore needs the database to itself: pause closes the watch's
    // connection, remembering what it saw; resume opens it again, counting a
    // replaced file as a write.
    void pause();
    void resume(bool fileReplaced);

private:
    void open();
    qint64 dataVersion() const;

    QString m_path;
    std::unique_ptr<FileConnection> m_connection;
    qint64 m_start = -1;
    bool m_seenEarlier = false;
};

} // namespace tesvane::backup
