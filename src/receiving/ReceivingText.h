#pragma once

#include "ReceivingCheck.h"

#include <QString>
#include <optional>

namespace tesvane::receiving {

// The check as UTF-8 tab-separated text, one row per line ending in "\n":
// the heading "bundle declared_pieces received_pieces declared_volume
// received_volume difference difference_pct gb_volume"; a row per bundle
// ("no bundle" for lines and rows without one) with "-" where a side has
// nothing or a volume is unknown; a "total" row; with a price a "claim"
// row whose difference column holds the value of the total difference.
// Volumes in the supplier's unit with the check's decimals, gb_volume in m³
// with four, the percentage with two.
QString receivingText(const ReceivingCheck &check, std::optional<double> price = std::nullopt);

// A bundle's name as the text and the sheets show it.
QString bundleLabel(const QString &bundle);

// The difference in % with two decimals, and money with two; empty for
// none.
QString percentText(std::optional<double> percent);
QString moneyText(std::optional<double> value);

} // namespace tesvane::receiving
