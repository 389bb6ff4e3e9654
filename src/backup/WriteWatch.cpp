#include "WriteWatch.h"

#include "data/SqlDialect.h"

#include <QSqlQuery>

namespace tesvane::backup {

WriteWatch::WriteWatch(const QString &databasePath) : m_path(databasePath)
{
    open();
}

WriteWatch::~WriteWatch() = default;

void WriteWatch::open()
{
    auto connection = std::make_unique<FileConnection>(m_path, FileConnection::Mode::Live);
    if (connection->isOpen())
        m_connection = std::move(connection);
    m_start = dataVersion();
}

void WriteWatch::pause()
{
    m_seenEarlier = sawWrites();
    m_connection.reset();
}

void WriteWatch::resume(bool fileReplaced)
{
    m_seenEarlier = m_seenEarlier || fileReplaced;
    open();
}

qint64 WriteWatch::dataVersion() const
{
    if (!m_connection)
        return -1;
    QSqlQuery query(m_connection->db());
    if (!query.exec(data::sqlitefile::dataVersion) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

bool WriteWatch::sawWrites() const
{
    if (m_seenEarlier)
        return true;
    const qint64 now = dataVersion();
    // Without a reading either way, a backup is the safe answer.
    return m_start < 0 || now < 0 || now != m_start;
}

} // namespace tesvane::backup
