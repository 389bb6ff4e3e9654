#include "LineSums.h"

namespace tesvane::data {

void addLine(LineSums *sums, const QVariant &pieces, const QVariant &volume, const QVariant &value)
{
    sums->pieces += pieces.toLongLong();
    sums->volume += rules::Fixed4::fromNumber(volume.toDouble());
    sums->value += rules::Fixed4::fromNumber(value.toDouble());
}

void subtractLine(LineSums *sums, const QVariant &pieces, const QVariant &volume,
                  const QVariant &value)
{
    sums->pieces -= pieces.toLongLong();
    sums->volume = sums->volume - rules::Fixed4::fromNumber(volume.toDouble());
    sums->value = sums->value - rules::Fixed4::fromNumber(value.toDouble());
}

} // namespace tesvane::data
