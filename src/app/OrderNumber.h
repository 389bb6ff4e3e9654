#pragma once

#include <QDateTime>
#include <QString>

namespace tesvane::app {

inline const QString logOrderPrefix = QStringLiteral("YM");
inline const QString sawnOrderPrefix = QStringLiteral("JC");

// The prefix followed by the 17 digits of the local time to the millisecond,
// e.g. YM20151225143015123.
QString orderNumberAt(const QString &prefix, const QDateTime &localTime);

// A new order number taken now. Two numbers made by this process never share
// a time stamp: a second call within the same millisecond waits for the next.
QString makeOrderNumber(const QString &prefix);

} // namespace tesvane::app
