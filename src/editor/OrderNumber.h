#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace tesvane::editor {

inline const QString logOrderPrefix = QStringLiteral("YM");
inline const QString sawnOrderPrefix = QStringLiteral("JC");

// The prefix followed by the 17 digits of the local time to the millisecond,
// e.g. YM20151225143015123.
QString orderNumberAt(const QString &prefix, const QDateTime &localTime);

// A new order number taken now. Two numbers made by this process never share
// a time stamp: a second call within the same millisecond waits for the next.
QString makeOrderNumber(const QString &prefix);

// The number after a taken one: the same prefix and the time stamp one
// millisecond later (YM20151231235959999 gives YM20160101000000000). Empty
// when number does not end in a time stamp of 17 digits.
QString nextOrderNumber(const QString &number);

// The number itself, or the first one after it that no header or line
// carries yet (same prefix, one millisecond later each time). Empty, with
// *error, when none can be made. Run it in the transaction that stores the
// header, so the number is still free when it is written.
QString freeOrderNumber(QSqlDatabase db, const QString &number, QString *error);

} // namespace tesvane::editor
