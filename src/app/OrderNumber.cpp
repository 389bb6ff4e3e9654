#include "OrderNumber.h"

#include <QThread>

namespace tesvane::app {

QString orderNumberAt(const QString &prefix, const QDateTime &localTime)
{
    return prefix + localTime.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

QString makeOrderNumber(const QString &prefix)
{
    // The number is the order's key in both tables, so two orders opened in
    // one millisecond must not get the same one.
    static QString lastStamp;
    QString stamp;
    for (;;) {
        stamp = orderNumberAt(QString(), QDateTime::currentDateTime());
        if (stamp != lastStamp)
            break;
        QThread::usleep(100);
    }
    lastStamp = stamp;
    return prefix + stamp;
}

} // namespace tesvane::app
