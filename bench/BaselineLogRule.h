#pragma once

// The national log rule's formulas in plain double arithmetic, without the
// program's exact rounding: what the baselines compute the rule with.
namespace tesvane::bench {

inline double baselineLogPiece(double L, double D)
{
    if (L < 2 || L > 10) {
        const double middle = D + 0.5 * L;
        return 0.8 * L * middle * middle / 10000;
    }
    if (D >= 4 && D <= 12) {
        const double d = D + 0.45 * L + 0.2;
        return 0.7854 * L * d * d / 10000;
    }
    if (D > 12) {
        const double B = D + 0.5 * L + 0.005 * L * L + 0.000125 * L * (14 - L) * (14 - L) * (D - 10);
        return 0.7854 * L * B * B / 10000;
    }
    return 0;
}

} // namespace tesvane::bench
