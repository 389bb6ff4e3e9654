#pragma once

#include "SizeUnits.h"

#include <optional>

namespace tesvane::rules {

// The national check sizes (检尺长, 检尺径) of a measured log, classed as
// GB/T 144 原木检验 does; a size not already a national check size (one
// converted from feet, inches or millimetres, or a foreign metric length)
// becomes one before the national volume is computed.
//
// From the published text (GB 144.2-84 原木检验 尺寸检量, carried into
// GB/T 144-2013; the classes as product standards citing it repeat them,
// e.g. GB/T 4813 and 小径原木 "检尺长 … 按 0.2 m 进级，长级公差允许
// +6/−2 cm"): lengths and diameters are measured to the centimetre, a part
// of a centimetre dropped; a length short of a class by no more than the
// negative tolerance (2 cm) counts in that class, one shorter goes to the
// class below, and length beyond the class is not counted; diameters from
// 14 cm go in 2 cm classes ("以 2 厘米为一增进单位，不足 1 厘米时舍去":
// a remainder of 1 cm or more goes up), below 14 cm whole centimetres.

// The check length in whole centimetres (a multiple of 20) of a length in
// any unit; none for a length under the first class.
std::optional<int> checkLengthCentimetres(const Size &length);
// The check diameter in whole centimetres of a diameter in any unit; none
// under 1 cm.
std::optional<int> checkDiameterCentimetres(const Size &diameter);

} // namespace tesvane::rules
