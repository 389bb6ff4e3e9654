#pragma once

#include "rules/scales/Scale.h"

#include <QString>

namespace tesvane::compare {

// A scale's title and a unit as a sheet prints them: the Chinese of the
// scale engine, or its translation while a sheet's translation is active
// (report::SheetTranslation).
QString scaleTitleText(const rules::scales::ScaleInfo &info);
QString unitWords(rules::scales::VolumeUnit unit);

} // namespace tesvane::compare
