#pragma once

#include <optional>

namespace tesvane::rules {

// How much more one volume is than another of the same logs in the same
// unit, in percent of the other: (ours − theirs) ÷ theirs × 100. None when
// theirs is not above zero. The one gain every window, sheet and command
// shows; a gain across units is never taken.
inline std::optional<double> gainPercent(double ours, double theirs)
{
    if (!(theirs > 0))
        return std::nullopt;
    return (ours - theirs) / theirs * 100;
}

} // namespace tesvane::rules
