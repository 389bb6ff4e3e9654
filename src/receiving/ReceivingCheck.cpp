#include "ReceivingCheck.h"

#include "compare/ScaleComparison.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tesvane::receiving {

using rules::Fixed4;
using rules::scales::Scale;
using rules::scales::VolumeUnit;

namespace {

// Decimals a figure needs to print exactly (at most four).
int decimalsOf(const Fixed4 &volume)
{
    qint64 units = volume.units() < 0 ? -volume.units() : volume.units();
    int decimals = 4;
    while (decimals > 0 && units % 10 == 0) {
        units /= 10;
        --decimals;
    }
    return decimals;
}

// How a unit's figures print when nothing says otherwise.
int unitDecimals(VolumeUnit unit)
{
    switch (unit) {
    case VolumeUnit::CubicMetre:
        return 3;
    case VolumeUnit::HoppusFoot:
        return 2;
    case VolumeUnit::BoardFoot:
    case VolumeUnit::TenBoardFeet:
        break;
    }
    return 0;
}

void addSide(BundleCheck *total, const BundleCheck &bundle)
{
    total->declared = total->declared || bundle.declared;
    total->received = total->received || bundle.received;
    total->declaredPieces += bundle.declaredPieces;
    total->receivedPieces += bundle.receivedPieces;
    total->declaredVolume += bundle.declaredVolume;
    total->receivedVolume += bundle.receivedVolume;
    total->gbVolume += bundle.gbVolume;
    total->declaredVolumeKnown = total->declaredVolumeKnown && bundle.declaredVolumeKnown;
    total->receivedVolumeKnown = total->receivedVolumeKnown && bundle.receivedVolumeKnown;
    total->gbVolumeKnown = total->gbVolumeKnown && bundle.gbVolumeKnown;
}

} // namespace

std::optional<double> BundleCheck::differencePercent() const
{
    if (!volumesKnown() || !declared || declaredVolume.units() <= 0)
        return std::nullopt;
    return double(difference().units()) / double(declaredVolume.units()) * 100;
}

BundleMark BundleCheck::mark(double tolerancePercent) const
{
    if (declared && !received)
        return BundleMark::NotReceived;
    if (received && !declared)
        return BundleMark::NotDeclared;
    if (!volumesKnown()) {
        if (pieceDifference() == 0)
            return BundleMark::None;
        return pieceDifference() < 0 ? BundleMark::Short : BundleMark::Over;
    }
    const auto percent = differencePercent();
    if (!percent || std::abs(*percent) <= tolerancePercent)
        return BundleMark::None;
    return *percent < 0 ? BundleMark::Short : BundleMark::Over;
}

std::optional<double> ReceivingCheck::claim(double price) const
{
    if (!total.volumesKnown() || !std::isfinite(price))
        return std::nullopt;
    return price * compare::pricedQuantity(unit(), total.difference().toDouble());
}

ReceivingCheck checkReceiving(DeclaredList declared, QList<data::ReceivedLine> received)
{
    ReceivingCheck check;
    check.packingOrder = declared.orderNumber;
    check.declared = std::move(declared);
    check.received = std::move(received);
    const DeclaredList &list = check.declared;
    const Scale *gb = rules::scales::findScale(QStringLiteral("gb"));

    QHash<QString, qsizetype> bundleIndex;
    auto bundleOf = [&](const QString &name) -> BundleCheck & {
        auto found = bundleIndex.constFind(name);
        if (found == bundleIndex.constEnd()) {
            found = bundleIndex.insert(name, check.bundles.size());
            check.bundles.append(BundleCheck{});
            check.bundles.last().bundle = name;
        }
        return check.bundles[*found];
    };

    // The scales measure every size once; the comparison's own reading of
    // sizes (metric to imperial, diameter to girth) serves both sides.
    QList<const Scale *> scales{gb};
    if (list.scale)
        scales.append(list.scale);
    const qsizetype gbColumn = 1;
    const qsizetype supplierColumn = 2;

    int decimals = unitDecimals(list.unit);
    QList<compare::CompareLine> unstated;
    QList<int> unstatedRows;
    for (int i = 0; i < list.rows.size(); ++i) {
        const DeclaredRow &row = list.rows.at(i);
        BundleCheck &bundle = bundleOf(row.bundle);
        bundle.declared = true;
        bundle.declaredRows.append(i);
        bundle.declaredPieces += row.pieces;
        if (row.declared) {
            bundle.declaredVolume += *row.declared;
            decimals = std::max(decimals, decimalsOf(*row.declared));
        } else {
            // Measured as the supplier measured them, never through the
            // check sizes: 15 ft stays 15 ft.
            QList<compare::GivenLogs> given;
            if (row.given)
                given.append(*row.given);
            unstated.append({row.length, row.diameter, row.pieces, QVariant(), std::nullopt, given});
            unstatedRows.append(i);
        }
    }
    // Rows the list gives no figure for count as the supplier's scale
    // measures their sizes: that is what the supplier charges for them.
    if (!unstated.isEmpty()) {
        const compare::ScaleComparison measured = compare::compareLines(unstated, scales);
        for (qsizetype i = 0; i < unstatedRows.size(); ++i) {
            BundleCheck &bundle = bundleOf(list.rows.at(unstatedRows.at(i)).bundle);
            const compare::CompareCell *cell =
                list.scale ? &measured.columns.at(supplierColumn).cells.at(i) : nullptr;
            if (cell && cell->measured) {
                bundle.declaredVolume += cell->volume;
                decimals = std::max(decimals, cell->decimals);
                ++check.declaredRowsMeasured;
            } else {
                bundle.declaredVolumeKnown = false;
            }
        }
    }

    QList<compare::CompareLine> lines;
    lines.reserve(check.received.size());
    // The national rule's volume comes from the sizes, as the supplier's
    // does: the stored one is left out.
    for (const data::ReceivedLine &line : std::as_const(check.received))
        lines.append({line.length, line.diameter, line.pieces, QVariant(), std::nullopt, {}});
    const compare::ScaleComparison measured = compare::compareLines(lines, scales);
    for (int i = 0; i < check.received.size(); ++i) {
        BundleCheck &bundle = bundleOf(check.received.at(i).bundle);
        bundle.received = true;
        bundle.receivedLines.append(i);
        const compare::CompareLine &line = measured.lines.at(i);
        bundle.receivedPieces += line.pieces.toLongLong();
        const compare::CompareCell &gbCell = measured.columns.at(gbColumn).cells.at(i);
        if (gbCell.measured)
            bundle.gbVolume += gbCell.volume;
        else
            bundle.gbVolumeKnown = false;
        const compare::CompareCell *cell =
            list.scale ? &measured.columns.at(supplierColumn).cells.at(i) : nullptr;
        if (cell && cell->measured) {
            bundle.receivedVolume += cell->volume;
            decimals = std::max(decimals, cell->decimals);
        } else {
            bundle.receivedVolumeKnown = false;
            if (cell)
                ++check.receivedLinesRefused;
        }
    }
    for (const BundleCheck &bundle : std::as_const(check.bundles))
        addSide(&check.total, bundle);
    check.volumeDecimals = decimals;
    return check;
}

} // namespace tesvane::receiving
