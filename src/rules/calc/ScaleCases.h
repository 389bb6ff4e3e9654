#pragma once

#include "CalcCases.h"

namespace tesvane::rules::calc {

// "scale NAME L D [N]": one log's volume under the named scale and the
// volume of N logs (1 when left out), tab-separated, with the scale's
// published decimals. fields[0] is "scale".
CaseOutcome computeScaleCase(const QStringList &fields);

// The scales with their names, inputs and units, one line each.
std::string scaleList();

} // namespace tesvane::rules::calc
