#pragma once

#include "GroupField.h"
#include "data/StatsReads.h"

namespace tesvane::stats {

// Which stored lines the figures cover, and how they are grouped.
using OrderKindFilter = data::StatsKind;
using StatsFilter = data::StatsSelection;

} // namespace tesvane::stats
