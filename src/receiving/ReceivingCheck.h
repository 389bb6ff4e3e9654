#pragma once

#include "compare/ScaleComparison.h"
#include "data/CheckTable.h"
#include "rules/Fixed4.h"
#include "rules/scales/Scale.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tesvane::receiving {

// One row of the supplier's packing list as the check reads it; the sizes
// as they went into the tally (m, whole cm).
struct DeclaredRow
{
    int rowNumber = 0;
    QString bundle; // empty: no bundle
    QString species;
    double length = 0;
    int diameter = 0;
    qint64 pieces = 0;
    // The supplier's figure in the list's declared unit; none when the row
    // gives none.
    std::optional<rules::Fixed4> declared;
    // The row's logs as the supplier measured them (size and unit); none in
    // rows stored before sizes were kept as given.
    std::optional<compare::GivenLogs> given;
};

// An imported order's packing list: its rows, the scale its volumes are by
// and the unit they are declared in.
struct DeclaredList
{
    QString orderNumber;
    QString scaleName; // as the list names it ("JAS", "Scribner", ...)
    // The program's scale of that name; null when it has none, and then no
    // volume can be checked, only pieces.
    const rules::scales::Scale *scale = nullptr;
    rules::scales::VolumeUnit unit = rules::scales::VolumeUnit::CubicMetre;
    QList<DeclaredRow> rows;
};

// What a bundle's check calls for: nothing within the tolerance, a
// shortage or overage beyond it, or a bundle on one side only.
enum class BundleMark { None, Short, Over, NotReceived, NotDeclared };

// One bundle (or the total) of a check. Volumes are in the supplier's unit
// except gbVolume (m³ by the national rule).
struct BundleCheck
{
    QString bundle; // empty: lines and rows without a bundle
    bool declared = false; // the packing list has rows of this bundle
    bool received = false; // some tally has lines of it
    qint64 declaredPieces = 0;
    qint64 receivedPieces = 0;
    rules::Fixed4 declaredVolume;
    rules::Fixed4 receivedVolume;
    rules::Fixed4 gbVolume;
    // Every volume of the side could be worked out: declared rows without a
    // figure were measured by the supplier's scale, received lines were
    // measured by it (a size beyond the scale leaves the volume unknown).
    bool declaredVolumeKnown = true;
    bool receivedVolumeKnown = true;
    bool gbVolumeKnown = true;
    QList<int> declaredRows;  // indices into the list's rows
    QList<int> receivedLines; // indices into the received lines

    qint64 pieceDifference() const { return receivedPieces - declaredPieces; }
    bool volumesKnown() const { return declaredVolumeKnown && receivedVolumeKnown; }
    // Received less declared, in the supplier's unit: below zero a shortage.
    rules::Fixed4 difference() const { return receivedVolume - declaredVolume; }
    // The difference in % of the declared volume; none without volumes or
    // with nothing declared.
    std::optional<double> differencePercent() const;
    // Beyond the tolerance (in %) either way, or on one side only; with
    // volumes unknown, any difference in pieces.
    BundleMark mark(double tolerancePercent) const;
    bool flagged(double tolerancePercent) const { return mark(tolerancePercent) != BundleMark::None; }
};

// Everything a receiving check shows.
struct ReceivingCheck
{
    QString packingOrder;
    QString customer; // of the packing-list order
    QString date;     // yyyy-MM-dd
    QString company;
    QStringList tallies; // the orders whose lines were received
    DeclaredList declared;
    QList<data::ReceivedLine> received;
    QList<BundleCheck> bundles; // declared ones in list order, then the others
    BundleCheck total;
    int volumeDecimals = 3; // the supplier's volumes as printed
    int declaredRowsMeasured = 0; // rows without a figure, measured by the scale
    int receivedLinesRefused = 0; // lines the supplier's scale could not measure

    rules::scales::VolumeUnit unit() const { return declared.unit; }
    QString volumeText(const rules::Fixed4 &volume) const { return volume.fixedText(volumeDecimals); }
    // The value of the total difference at a contract price per supplier
    // unit (per m³, per hoppus cubic foot, per 1,000 board feet): below zero
    // what the shortage is worth. None while a volume is unknown.
    std::optional<double> claim(double price) const;
};

// The received volume of one line under the supplier's scale and the
// national rule: see checkReceiving.
ReceivingCheck checkReceiving(DeclaredList declared, QList<data::ReceivedLine> received);

// The tolerance a check starts with, in %.
inline constexpr double defaultTolerancePercent = 0.5;

} // namespace tesvane::receiving

Q_DECLARE_TYPEINFO(tesvane::receiving::DeclaredRow, Q_RELOCATABLE_TYPE);
