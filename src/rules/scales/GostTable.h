#pragma once

#include <array>

namespace tesvane::rules::scales::gost {

// GOST 2708-75 Table 1 as data (provenance in GostTable.cpp).
// Rows: lengths 1.0 m + 0.1 m × row, row 0 to 85. Columns: `diameters`.
constexpr int lengthCount = 86;
constexpr int diameterCount = 65;
extern const std::array<int, diameterCount> diameters;
// Ten-thousandths of a m³; 0: no such cell; -1: doubtful cell, refused.
extern const std::array<std::array<int, diameterCount>, lengthCount> volumeTenThousandths;

} // namespace tesvane::rules::scales::gost
