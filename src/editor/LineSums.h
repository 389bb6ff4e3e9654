#pragma once

#include "data/LineSums.h"

namespace tesvane::editor {

// The footer sums of the tally grid, which the order header also carries.
using data::LineSums;
using data::addLine;
using data::subtractLine;

} // namespace tesvane::editor
