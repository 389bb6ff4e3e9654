#include "Timing.h"

#include <QElapsedTimer>
#include <QList>
#include <algorithm>

namespace tesvane::bench {

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    if (n == 0)
        return 0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One timed run of a step: ms per body, or an error.
QString runOnce(const Step &step, double *ms)
{
    if (step.prepare) {
        if (QString error = step.prepare(); !error.isEmpty())
            return error;
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < step.repeats; ++i) {
        if (QString error = step.body(); !error.isEmpty())
            return error;
    }
    *ms = timer.nsecsElapsed() / 1e6 / step.repeats;
    if (step.cleanUp)
        return step.cleanUp();
    return {};
}

} // namespace

PairTiming timePair(int runs, const Step &program, const Step &baseline)
{
    PairTiming result;
    QList<double> programTimes;
    QList<double> baselineTimes;
    double ms = 0;
    if ((result.error = runOnce(program, &ms)).isEmpty())
        result.error = runOnce(baseline, &ms);
    for (int run = 0; run < runs && result.error.isEmpty(); ++run) {
        const bool programFirst = run % 2 == 0;
        const Step &first = programFirst ? program : baseline;
        const Step &second = programFirst ? baseline : program;
        double firstMs = 0;
        double secondMs = 0;
        if ((result.error = runOnce(first, &firstMs)).isEmpty())
            result.error = runOnce(second, &secondMs);
        (programFirst ? programTimes : baselineTimes).append(firstMs);
        (programFirst ? baselineTimes : programTimes).append(secondMs);
    }
    result.programMs = median(programTimes);
    result.baselineMs = median(baselineTimes);
    return result;
}

} // namespace tesvane::bench
