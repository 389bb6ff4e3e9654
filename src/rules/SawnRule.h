#pragma once

#include "RuleResult.h"

namespace tesvane::rules {

// Sawn rule for one tally line: length L (m), width W and height H (cm),
// count N, unit price P (yuan per cubic metre), as typed and read in that
// order; the first text that is not a number ends the rule with a message
// naming it. Nothing is rounded before the value: it is P times the
// unrounded line volume. The volume text has no leading zero (.126).
// pieceVolumeText stays empty.
RuleResult sawnRule(const QString &length, const QString &width, const QString &height,
                    const QString &count, const QString &price);

} // namespace tesvane::rules
