#pragma once

#include "Scale.h"

#include <QString>
#include <optional>

namespace tesvane::rules::scales::detail {

// A measured length or diameter as a whole number of ten-thousandths of its
// unit (3.3 m is exactly 33000), so that every classing below works on
// integers and 3.3 never turns into 3.2999…. Refuses (with *error set) a
// value that is not a finite positive number or is beyond any real log
// (1,000,000 units or more); `label` names the value in the message.
std::optional<qint64> measuredUnits(double value, const QString &label, QString *error);

// A log's length and diameter (or girth) as measuredUnits reads them, the
// length first; none (with *error set) when either is refused. `acrossLabel`
// names the diameter or girth in the message.
struct MeasuredLog
{
    qint64 length = 0;
    qint64 across = 0;
};
std::optional<MeasuredLog> measuredLog(double length, double across, const QString &acrossLabel,
                                       QString *error);

// A log as the US board-foot rules take it: whole feet (rounded down) and
// whole inches (nearest, halves down). Refuses, naming `rule`, a diameter
// under `minInches` or a length under one foot.
struct UsLog
{
    qint64 feet = 0;
    qint64 inches = 0;
};
std::optional<UsLog> usLog(double length, double diameter, const QString &rule, qint64 minInches,
                           QString *error);

// numerator / denominator rounded to a whole number, halves up; both
// non-negative, the denominator positive.
qint64 roundHalfUp(__int128 numerator, __int128 denominator);

// A published result of `count` steps of 10^-decimals of the unit
// (e.g. 531 thousandths at 3 decimals is 0.531); refused as "总材积过大" past
// what ten-thousandths hold.
ScaleVolume published(qint64 count, int decimals);
ScaleVolume refused(const QString &reason);

// Nearest whole inch with halves down, and whole feet rounded down, as US
// log scalers record diameter and length.
qint64 wholeInchesHalvesDown(qint64 tenThousandths);
qint64 wholeFeetDown(qint64 tenThousandths);

} // namespace tesvane::rules::scales::detail
