#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>

namespace tesvane::yard {

// Tells a window when phones have written: reads the count of phone writes
// (one row) every interval, from this process's server or any other, and
// signals when it has moved.
class ChangeWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultIntervalMs = 1000;

    explicit ChangeWatcher(QSqlDatabase db, int intervalMs = defaultIntervalMs,
                           QObject *parent = nullptr);

public slots:
    void check();

signals:
    void changed();

private:
    QSqlDatabase m_db;
    QTimer m_timer;
    qint64 m_seen = -1;
};

} // namespace tesvane::yard
