#pragma once

#include "TallySheet.h"

#include <QString>

namespace tesvane::report {

// Writes the sheet's lines as an .xlsx workbook: one row of column titles
// as the tally grid shows them (the height column for sawn-timber orders
// only), one row per line with numbers as numbers, and a 合计 row with the
// sums. The file appears only when it was written completely; an existing
// file of that name is replaced then. False and a message in *error
// otherwise.
bool writeLinesXlsx(const TallySheet &sheet, const QString &path, QString *error);

} // namespace tesvane::report
