#include "OrderNumber.h"

#include "data/OrderTable.h"

#include <QThread>

namespace tesvane::editor {

namespace {
const QString stampFormat = QStringLiteral("yyyyMMddHHmmsszzz");
constexpr int stampLength = 17;
} // namespace

QString orderNumberAt(const QString &prefix, const QDateTime &localTime)
{
    return prefix + localTime.toString(stampFormat);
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

QString nextOrderNumber(const QString &number)
{
    if (number.size() < stampLength)
        return {};
    const QString prefix = number.left(number.size() - stampLength);
    const QString stamp = number.right(stampLength);
    // Counted as UTC: the stamp is a calendar time, and a daylight-saving
    // change must not make it jump an hour.
    const QDate date = QDate::fromString(stamp.left(8), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(stamp.mid(8), QStringLiteral("HHmmsszzz"));
    if (!date.isValid() || !time.isValid())
        return {};
    return prefix + QDateTime(date, time, Qt::UTC).addMSecs(1).toString(stampFormat);
}

QString freeOrderNumber(QSqlDatabase db, const QString &number, QString *error)
{
    const data::OrderTable headers(std::move(db));
    QString candidate = number;
    for (;;) {
        bool taken = false;
        if (!headers.numberInUse(candidate, &taken, error))
            return {};
        if (!taken)
            return candidate;
        candidate = nextOrderNumber(candidate);
        if (candidate.isEmpty()) {
            *error = QStringLiteral("订单编号“%1”已被其他订单使用。").arg(number);
            return {};
        }
    }
}

} // namespace tesvane::editor
