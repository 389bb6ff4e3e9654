#pragma once

// An inch and a foot as they are defined, exactly, in metric units: for the
// imperial scales and packing lists given in feet and inches.
namespace tesvane::rules {

inline constexpr double centimetresPerInch = 2.54;
inline constexpr double metresPerFoot = 0.3048;

} // namespace tesvane::rules
