#pragma once

#include "LineSums.h"

#include <QSqlDatabase>
#include <QString>

namespace tesvane::editor {

// The footer sums of a stored order's lines, the same values as summing
// each line's 根 and its 材积 and 价值 rounded to four decimals
// (Fixed4::fromNumber), without reading the lines into memory. Returns an
// empty text on success, else the message.
QString storedLineSums(QSqlDatabase db, const QString &orderNumber, LineSums *sums);

// What one line adds to the sums.
void addLine(LineSums *sums, const QVariant &pieces, const QVariant &volume, const QVariant &value);
void subtractLine(LineSums *sums, const QVariant &pieces, const QVariant &volume,
                  const QVariant &value);

} // namespace tesvane::editor
