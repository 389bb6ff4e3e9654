#pragma once

#include "rules/Fixed4.h"
#include "rules/SizeUnits.h"
#include "rules/scales/Scale.h"
#include "rules/scales/ScaleInput.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace tesvane::compare {

// Logs of one size as the supplier measured them (a packing-list row):
// each scale reads the length and diameter in its own unit from these.
struct GivenLogs
{
    rules::Size length;
    rules::Size diameter;
    qint64 pieces = 0;
};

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
    // packing list's rows summed), when there is one, in the comparison's
    // declared unit.
    std::optional<rules::Fixed4> declared;
    // The line's logs as the supplier gave them, when they add up to its
    // pieces: the scales measure these instead of the stored check sizes.
    QList<GivenLogs> given;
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
    // A declared column in another unit than m³ is set beside the supplier
    // scale's own volume of the same lines, in the same unit: that scale's
    // title and total (none without a supplier scale of that unit).
    QString sameUnitTitle;
    std::optional<rules::Fixed4> sameUnitTotal;
    std::optional<rules::Fixed4> declaredOfSameUnit; // the declared sum of those lines

    QString totalText() const;
    // GB of the measured lines divided by the column's total converted to
    // m³; none when the column measured nothing or is in board feet (a
    // ratio is never taken across units).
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
    rules::scales::VolumeUnit declaredUnit = rules::scales::VolumeUnit::CubicMetre;
    QList<CompareLine> lines;
    qint64 totalPieces = 0;
    // The stored national-rule column first, then the declared volumes
    // (only when a line has one), then one per chosen scale.
    QList<CompareColumn> columns;

    // The contract price the user converted, per unit of the named column,
    // for the printed sheet (none: no price given).
    struct ContractPrice
    {
        double price = 0;
        QString column; // a column's name
    };
    std::optional<ContractPrice> contractPrice;

    const CompareColumn &stored() const { return columns.first(); }
    bool hasImperialScale() const;
};

// Compares lines under the scales, in the given order. Each scale takes a
// line's logs as the supplier gave them where the line has them, else the
// stored length and diameter, in its own units (see scaleInput).
// `supplierScale` names the scale the declared volumes are by, and goes
// into that column's title; `declaredUnit` is their unit.
ScaleComparison compareLines(const QList<CompareLine> &lines,
                             const QList<const rules::scales::Scale *> &scales,
                             const QString &supplierScale = {},
                             std::optional<rules::scales::VolumeUnit> declaredUnit = std::nullopt);

using rules::scales::pricedQuantity;

// The scales a user starts with.
QStringList defaultScaleNames();
// The name of the column of the supplier's declared volumes.
inline const QString declaredColumnName = QStringLiteral("declared");

using rules::scales::unitText;
// "+12.34%" or "4.531 m³/千板英尺"; empty for none.
QString gainText(const Gain &gain);

using rules::scales::ScaleInput;
using rules::scales::scaleInput;

// The notes that go with every comparison: what was measured, how metric
// sizes became imperial ones, how many lines each scale left out.
QStringList comparisonNotes(const ScaleComparison &comparison);

// "合同单价 500 每千板英尺（多伊尔），折合国标单价 237.37 每 m³": the contract
// price and its conversion, or why there is none; empty without a price.
QString contractPriceText(const ScaleComparison &comparison);
// What a column's contract price is per: "每 m³", "每千板英尺", ...
QString priceUnitText(const CompareColumn &column);

} // namespace tesvane::compare

// Lists of thousands of lines grow by moving their memory.
Q_DECLARE_TYPEINFO(tesvane::compare::CompareLine, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tesvane::compare::CompareCell, Q_RELOCATABLE_TYPE);
