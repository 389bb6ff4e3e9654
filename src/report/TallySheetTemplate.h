#pragma once

#include "ReportTemplate.h"

namespace tesvane::report {

// The tally sheet template prt1: A4 portrait, title, customer and order
// number, a two-row column heading, one ruled row per stored line, the
// totals row with company, date of issue and a line to sign on, and the
// page count at the foot of every page.
const ReportTemplate &tallySheetTemplate();

} // namespace tesvane::report
