#pragma once

#include "RuleResult.h"

namespace tesvane::rules {

// Log rule for one tally line: length L (m), diameter D (cm), count N and
// unit price P (yuan per cubic metre), as typed. Inputs are read in the
// order L, D, then (once the single-piece volume is made) N, then P; the
// first text that is not a number ends the rule with a message naming it.
// The single-piece volume is rounded to four decimals before the count is
// applied, and the rule fails when it rounds to 0 (a diameter below 4 cm at
// 2 to 10 m has no volume at all).
RuleResult logRule(const QString &length, const QString &diameter, const QString &count,
                   const QString &price);

// The same rule for a line that is changed afterwards: the value is made as
// (N × P) × single-piece volume instead of P × line volume.
RuleResult logRuleForChange(const QString &length, const QString &diameter,
                            const QString &count, const QString &price);

// One log's volume in cubic metres before any rounding, by the formula that
// the length and diameter select; 0 where no formula applies.
long double logPieceVolume(double length, double diameter);

} // namespace tesvane::rules
