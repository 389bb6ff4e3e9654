// The 1,000-line order compared under every scale, against the same
// formulas in plain double arithmetic over the same rows.
#include "BaselineLogRule.h"
#include "Workloads.h"

#include "compare/StoredComparison.h"

#include <QHash>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace tesvane::bench {

namespace {

using rules::scales::Scale;

struct Row
{
    double length = 0;
    double diameter = 0;
    double pieces = 0;
};

double halfUp(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::floor(x * scale + 0.5 + 1e-9) / scale;
}

double jasPiece(double L, double D, bool northAmerican)
{
    // The revised rule for North American logs takes whole centimetres.
    const double d = northAmerican || D < 14 ? std::floor(D + 1e-9) : 2 * std::floor(D / 2 + 1e-9);
    double l = std::floor(L * 10 + 1e-9) / 10;
    if (L + 1e-9 >= 3.65 && l < 3.65)
        l = 3.65; // the traditional class between the 0.1 m steps
    if (l < 6)
        return halfUp(d * d * l / 10000, 3);
    double add = (std::floor(l + 1e-9) - 4) / 2;
    if (northAmerican)
        add *= d < 30 ? 0.6 : d < 60 ? 0.8 : 1.0;
    return halfUp((d + add) * (d + add) * l / 10000, 3);
}

int feet(double m) { return int(std::floor(m / 0.3048 + 1e-9)); }
int inches(double cm) { return int(std::ceil(cm / 2.54 - 0.5 - 1e-9)); }

constexpr double refusedSize = -1;

// One log's volume by the formula of a scale the baseline has written out;
// NaN for the table scales, which the baseline looks up instead, and
// refusedSize for a size the scale refuses.
double formulaPiece(const QString &name, double L, double D)
{
    if (name == QLatin1String("gb"))
        return halfUp(baselineLogPiece(L, D), 4);
    if (name == QLatin1String("jas"))
        return jasPiece(L, D, false);
    if (name == QLatin1String("jas-us"))
        return jasPiece(L, D, true);
    if (name == QLatin1String("brereton"))
        return halfUp(0.7854 * D * D * L / 10000, 3);
    if (name == QLatin1String("hoppus")) {
        const double g = std::numbers::pi * D;
        return halfUp(g * g / 16 * L / 10000, 3);
    }
    if (name == QLatin1String("hoppus-ft")) {
        const double g = inches(std::numbers::pi * D);
        return halfUp(g * g / 16 * feet(L) / 144, 2);
    }
    if (name == QLatin1String("doyle")) {
        if (inches(D) < 4 || feet(L) < 1)
            return refusedSize;
        const double d = inches(D) - 4;
        return halfUp(d * d * feet(L) / 16, 0);
    }
    return std::nan("");
}

quint64 sizeKey(const Row &row)
{
    return (quint64(std::llround(row.length * 1000)) << 32) | quint64(std::llround(row.diameter * 1000));
}

} // namespace

PairTiming compare1000(BenchContext &ctx)
{
    QList<const Scale *> scales = rules::scales::allScales();
    compare::LoadFailure failure = compare::LoadFailure::None;
    QString error;
    const auto stored = compare::loadComparison(ctx.db, ctx.facts.order1000, {}, &failure, &error);
    if (!stored)
        return {0, 0, error};
    QList<Row> rows;
    for (const compare::CompareLine &line : stored->lines)
        rows.append({line.length.toDouble(), line.diameter.toDouble(), line.pieces.toDouble()});

    // The table scales' cells for the order's sizes, looked up by the
    // baseline as a table program would.
    QList<std::unordered_map<quint64, double>> tables(scales.size());
    for (qsizetype s = 0; s < scales.size(); ++s) {
        for (const Row &row : rows) {
            if (!std::isnan(formulaPiece(scales[s]->info().name, row.length, row.diameter)))
                continue;
            const compare::ScaleInput input =
                compare::scaleInput(scales[s]->info(), row.length, row.diameter);
            const auto piece = scales[s]->pieceVolume(input.length, input.diameter);
            tables[s][sizeKey(row)] = piece.ok ? piece.volume.toDouble() : refusedSize;
        }
    }

    QList<double> programTotals(scales.size());
    QList<double> baselineTotals(scales.size());
    Step program;
    program.repeats = ctx.quick ? 5 : 50;
    program.body = [&] {
        const compare::ScaleComparison result = compare::compareLines(stored->lines, scales);
        for (qsizetype s = 0; s < scales.size(); ++s) {
            // The national volumes are the stored column when the lines
            // carry them.
            const compare::CompareColumn *column = &result.columns.first();
            for (const compare::CompareColumn &each : result.columns) {
                if (each.scale == scales[s])
                    column = &each;
            }
            programTotals[s] = column->total.toDouble();
        }
        return QString();
    };
    Step baseline;
    baseline.repeats = program.repeats;
    baseline.body = [&] {
        for (qsizetype s = 0; s < scales.size(); ++s) {
            const QString name = scales[s]->info().name;
            double total = 0;
            for (const Row &row : rows) {
                double piece = formulaPiece(name, row.length, row.diameter);
                if (std::isnan(piece))
                    piece = tables[s].at(sizeKey(row));
                if (piece != refusedSize)
                    total += piece * row.pieces;
            }
            baselineTotals[s] = total;
        }
        return QString();
    };
    PairTiming timing = timePair(ctx.runs, program, baseline);
    for (qsizetype s = 0; s < scales.size() && timing.error.isEmpty(); ++s) {
        if (std::abs(programTotals[s] - baselineTotals[s]) > 1e-6 * std::max(1.0, baselineTotals[s]))
            timing.error = QStringLiteral("%1 totals differ: program %2, baseline %3")
                               .arg(scales[s]->info().name)
                               .arg(programTotals[s], 0, 'f', 4)
                               .arg(baselineTotals[s], 0, 'f', 4);
    }
    return timing;
}

} // namespace tesvane::bench
