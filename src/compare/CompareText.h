#pragma once

#include "ScaleComparison.h"

#include <QString>

namespace tesvane::compare {

// The comparison as UTF-8 tab-separated text, one row per line ending in
// "\n": a heading row (length, diameter, pieces, gb, then the scales'
// names); a row per tally line with the length and diameter as stored, the
// pieces and each column's volume for the line ("-" where a scale refuses
// the size); a "total" row (the label in the length column, the diameter
// empty) with the total pieces and each column's sum; and a "gb-ratio" row
// with, per column, the stored GB volume of the lines it measured divided by
// its total, 4 decimals.
QString comparisonText(const ScaleComparison &comparison);

// A stored size as it was stored: the shortest text of the number, empty
// for an empty column.
QString storedNumberText(const QVariant &value);

// The sizes the supplier gave for a line's logs where they differ from its
// check size ("16 英尺 × 12 英寸"; up to three, then "…"); empty otherwise.
QString givenSizeText(const CompareLine &line);

} // namespace tesvane::compare
