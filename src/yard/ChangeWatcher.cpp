#include "ChangeWatcher.h"

#include "data/YardTallyTable.h"

namespace tesvane::yard {

ChangeWatcher::ChangeWatcher(QSqlDatabase db, int intervalMs, QObject *parent)
    : QObject(parent), m_db(std::move(db))
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ChangeWatcher::check);
    check();
    m_timer.start();
}

void ChangeWatcher::check()
{
    qint64 count = 0;
    // A database the program only reads may lack the table: nothing to watch.
    if (!m_db.isOpen() || !data::YardTallyTable(m_db).changeCount(&count).isEmpty())
        return;
    if (m_seen >= 0 && count != m_seen) {
        m_seen = count;
        emit changed();
        return;
    }
    m_seen = count;
}

} // namespace tesvane::yard
