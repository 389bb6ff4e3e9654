// The log rule as the editor runs it for each computed line.
#include "BaselineLogRule.h"
#include "Workloads.h"

#include "rules/LogRule.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tesvane::bench {

namespace {

// Typed lines the rule sees: lengths 2 to 8 m, diameters 4 to 60 cm.
struct TypedLine
{
    QString length, diameter, count, price;
    QByteArray lengthC, diameterC, countC, priceC;
};

QList<TypedLine> typedLines()
{
    QList<TypedLine> lines;
    for (int i = 0; i < 1000; ++i) {
        TypedLine line;
        line.length = QString::number(2.0 + 0.2 * (i % 31), 'f', 1);
        line.diameter = QString::number(4 + 2 * (i % 29));
        line.count = QString::number(1 + i % 20);
        line.price = QString::number(800 + 10 * (i % 50));
        line.lengthC = line.length.toLatin1();
        line.diameterC = line.diameter.toLatin1();
        line.countC = line.count.toLatin1();
        line.priceC = line.price.toLatin1();
        lines.append(line);
    }
    return lines;
}

} // namespace

PairTiming logRules(BenchContext &ctx)
{
    const QList<TypedLine> lines = typedLines();
    const int computations = ctx.quick ? 100000 : 1000000;
    Step program;
    program.body = [&] {
        int failures = 0;
        for (int i = 0; i < computations; ++i) {
            const TypedLine &line = lines[i % lines.size()];
            failures += !rules::logRule(line.length, line.diameter, line.count, line.price).ok;
        }
        return failures ? QStringLiteral("rules: %1 lines not computed").arg(failures) : QString();
    };
    Step baseline;
    baseline.body = [&] {
        char volumeText[32];
        char valueText[32];
        static volatile int sink = 0;
        for (int i = 0; i < computations; ++i) {
            const TypedLine &line = lines[i % lines.size()];
            const double L = std::strtod(line.lengthC.constData(), nullptr);
            const double D = std::strtod(line.diameterC.constData(), nullptr);
            const double N = std::strtod(line.countC.constData(), nullptr);
            const double P = std::strtod(line.priceC.constData(), nullptr);
            const double piece = std::round(baselineLogPiece(L, D) * 10000) / 10000;
            const double volume = std::round(N * piece * 10000) / 10000;
            std::snprintf(volumeText, sizeof volumeText, "%.4f", volume);
            std::snprintf(valueText, sizeof valueText, "%.2f", P * volume);
            sink = sink + volumeText[0] + valueText[0];
        }
        return QString();
    };
    return timePair(ctx.runs, program, baseline);
}

} // namespace tesvane::bench
