#pragma once

#include "rules/Fixed4.h"
#include "rules/scales/Scale.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace tesvane::compare {

// One stored tally line as the comparison reads it: the sizes every scale
// takes as its measured values, and the national-rule volume stored with
// the line. A null value is an empty column.
struct CompareLine
{
    QVariant length;   // 长, m
    QVariant diameter; // 径, cm
    QVariant pieces;   // 根
    QVariant gbVolume; // 材积 as stored
    // The supplier's declared volume of the line's logs (an imported
    // packing list's rows summed), when there is one.
    std::optional<rules::Fixed4> declared;
};

// One column's volume for one line, or why the column has none.
struct CompareCell
{
    bool measured = false;
    rules::Fixed4 volume; // one log's volume times the pieces
    int decimals = 0;     // as the column publishes this value
    QString reason;       // set when !measured
    QString text() const { return measured ? volume.fixedText(decimals) : QString(); }
};

// Where a column's volumes come from. The stored national-rule volume is
// the base every other column is compared with; further kinds of figures
// given per line (a supplier's declared volumes) go between it and the
// scales.
enum class ColumnSource { StoredGb, Declared, Scale };

// How a column's total relates to the national-rule volume of the same logs.
struct Gain
{
    enum class Kind {
        None,           // the base column, or nothing measured
        Percent,        // (GB − scale) / scale, in %
        M3PerThousandBf // GB m³ per 1,000 board feet
    };
    Kind kind = Kind::None;
    double value = 0;
};

// One column of the comparison: the stored volumes or one scale's.
struct CompareColumn
{
    ColumnSource source = ColumnSource::Scale;
    const rules::scales::Scale *scale = nullptr; // null for the stored column
    QString name;  // command-line name: "gb", "jas", ...
    QString title; // Chinese heading
    rules::scales::VolumeUnit unit = rules::scales::VolumeUnit::CubicMetre;
    bool metric = true;
    QList<CompareCell> cells; // one per line
    rules::Fixed4 total;      // of the measured lines only
    int totalDecimals = 0;
    int measuredLines = 0;
    int refusedLines = 0;
    // The stored national-rule volume of exactly the lines this column
    // measured: a gain over logs a scale left out would be no gain at all.
    rules::Fixed4 gbOfMeasured;

    QString totalText() const;
    // GB of the measured lines divided by the column's total (in its own
    // unit as printed); none when the column measured nothing.
    std::optional<double> gbRatio() const;
    Gain gain() const;
    // The price per GB m³ that pays the same for these logs as `price` per
    // unit of this column (per m³, per hoppus cubic foot, or per 1,000 board
    // feet); none when either volume is zero.
    std::optional<double> gbPriceFor(double price) const;
};

// Everything one comparison shows.
struct ScaleComparison
{
    QString orderNumber;
    QString customer;
    QString date; // yyyy-MM-dd
    QString company;
    QString supplierScale; // the scale the declared volumes are by, if named
    QList<CompareLine> lines;
    qint64 totalPieces = 0;
    // The stored national-rule column first, then the declared volumes
    // (only when a line has one), then one per chosen scale.
    QList<CompareColumn> columns;

    const CompareColumn &stored() const { return columns.first(); }
    bool hasImperialScale() const;
};

// Compares lines under the scales, in the given order. Each scale takes the
// stored length and diameter as its measured values: converted to whole
// feet and inches for an imperial scale (see ImperialSizes.h), and to the
// girth of a round log for a quarter-girth scale. `supplierScale` names the
// scale the declared volumes are by, and goes into that column's title.
ScaleComparison compareLines(const QList<CompareLine> &lines,
                             const QList<const rules::scales::Scale *> &scales,
                             const QString &supplierScale = {});

// A volume in the quantity a contract price is per: m³ and hoppus cubic
// feet as they are, board feet in thousands.
double pricedQuantity(rules::scales::VolumeUnit unit, double volume);

// The scales a user starts with.
QStringList defaultScaleNames();

using rules::scales::unitText;
// "+12.34%" or "4.531 m³/千板英尺"; empty for none.
QString gainText(const Gain &gain);

// Whether a scale measures the girth of a log rather than its diameter.
bool measuresGirth(const rules::scales::ScaleInfo &info);

// The input a scale gets for a stored line: its length and its diameter
// (or girth) in the scale's own units. A size missing or not above zero
// stays as it is, for the scale to refuse.
struct ScaleInput
{
    double length = 0;
    double diameter = 0;
};
ScaleInput scaleInput(const rules::scales::ScaleInfo &info, double metres, double centimetres);

// The notes that go with every comparison: what was measured, how metric
// sizes became imperial ones, how many lines each scale left out.
QStringList comparisonNotes(const ScaleComparison &comparison);

} // namespace tesvane::compare

// Lists of thousands of lines grow by moving their memory.
Q_DECLARE_TYPEINFO(tesvane::compare::CompareLine, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tesvane::compare::CompareCell, Q_RELOCATABLE_TYPE);
