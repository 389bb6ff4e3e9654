#pragma once

#include <QString>

namespace tesvane::rules {

// The texts a rule makes for one tally line, or why it made none. The texts
// are what the line's columns receive; an empty volume or value text is a
// valid result (count or price 0) and stands for "no value".
struct RuleResult
{
    bool ok = false;
    QString error;           // set when !ok: a message for the user
    QString pieceVolumeText; // log rule only: one log's volume, four decimals
    QString volumeText;
    QString valueText;
};

} // namespace tesvane::rules
