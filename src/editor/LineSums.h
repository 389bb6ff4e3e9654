#pragma once

#include "rules/Fixed4.h"

#include <QString>

namespace tesvane::editor {

// The footer sums of the tally grid, which the order header also carries.
// Volumes and values are summed exactly in ten-thousandths.
struct LineSums
{
    qint64 pieces = 0;
    rules::Fixed4 volume;
    rules::Fixed4 value;

    QString piecesText() const { return QString::number(pieces); }
    QString volumeText() const { return volume.generalText(); }
    QString valueText() const { return value.generalText(); }
};

} // namespace tesvane::editor
