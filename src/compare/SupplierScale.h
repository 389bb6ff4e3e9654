#pragma once

#include <QString>

namespace tesvane::rules::scales {
class Scale;
}

namespace tesvane::compare {

// The scale a packing list's supplier scale names: the program's own name
// ("doyle") or Chinese title ("多伊尔"), or an English name as lists and
// older imports write it ("Doyle", "International 1/4"). nullptr when none
// of the program's scales is meant.
const rules::scales::Scale *supplierScaleOf(const QString &supplierScale);

} // namespace tesvane::compare
