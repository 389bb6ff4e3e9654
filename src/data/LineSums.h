#pragma once

#include "rules/Fixed4.h"

#include <QString>
#include <QVariant>

namespace tesvane::data {

// The sums of tally lines (详单表) as the editor's footers show them and the
// order header, the tally sheet and the statistics carry them: whole pieces,
// volumes and values summed exactly in ten-thousandths.
struct LineSums
{
    qint64 pieces = 0;
    rules::Fixed4 volume;
    rules::Fixed4 value;

    QString piecesText() const { return QString::number(pieces); }
    QString volumeText() const { return volume.generalText(); }
    QString valueText() const { return value.generalText(); }
};

// What one line adds to the sums: its 根, and its 材积 and 价值 rounded to
// four decimals (Fixed4::fromNumber) as the grid reads them.
void addLine(LineSums *sums, const QVariant &pieces, const QVariant &volume, const QVariant &value);
void subtractLine(LineSums *sums, const QVariant &pieces, const QVariant &volume,
                  const QVariant &value);

} // namespace tesvane::data
