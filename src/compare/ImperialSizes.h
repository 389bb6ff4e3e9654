#pragma once

namespace tesvane::compare {

// A metric log size read as a scaler reads it on an imperial scale: the
// length in whole feet, rounded down (the trim allowance stays on the log),
// and a diameter or girth in whole inches, to the nearest inch with a half
// inch going down. 0 for a size below one unit.
int wholeFeet(double metres);
int nearestInches(double centimetres);

} // namespace tesvane::compare
