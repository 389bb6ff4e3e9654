#pragma once

#include <QString>
#include <functional>

namespace tesvane::bench {

// One side of a workload. prepare and cleanUp run around every timed run
// and are not timed; body returns an error text, empty when the work was
// done.
struct Step
{
    std::function<QString()> body;
    std::function<QString()> prepare;
    std::function<QString()> cleanUp;
    int repeats = 1; // body runs this often per timed run; the time is per body
};

struct PairTiming
{
    double programMs = 0;
    double baselineMs = 0;
    QString error;
};

// Runs both sides once untimed (warm caches), then `runs` times each,
// alternating which goes first so that a busy machine slows both alike, and
// reports the medians.
PairTiming timePair(int runs, const Step &program, const Step &baseline);

} // namespace tesvane::bench
