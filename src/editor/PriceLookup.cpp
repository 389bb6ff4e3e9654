#include "PriceLookup.h"

#include "LineEntry.h"
#include "data/Names.h"
#include "data/UnitPriceTable.h"
#include "rules/NumberReading.h"
#include "rules/NumberText.h"

#include <optional>

namespace tesvane::editor {

LookupResult PriceLookup::lookUp(EditorMode mode, const TypedSizes &sizes) const
{
    const bool log = isLogMode(mode);
    if (showsPrompt(LineBox::Length, sizes.length) || showsPrompt(LineBox::Width, sizes.width))
        return {};
    if (!log && showsPrompt(LineBox::Height, sizes.height))
        return {};

    LookupResult result;
    result.ran = true;
    // A size that is no number (an emptied box, say) can match no entry;
    // asking the engine would only compare text with a number column.
    const std::optional<double> length = rules::readNumber(sizes.length);
    const std::optional<double> width = rules::readNumber(sizes.width);
    const std::optional<double> height = log ? std::optional<double>(0.0)
                                             : rules::readNumber(sizes.height);
    if (!length || !width || !height)
        return result; // empty price text

    data::PriceRow sizesRow;
    sizesRow.kind = log ? data::names::logPriceKind : data::names::sawnPriceKind;
    sizesRow.length = *length;
    sizesRow.width = *width;
    sizesRow.height = *height;
    double price = 0;
    bool found = false;
    result.error = data::UnitPriceTable(m_db).firstPrice(sizesRow, !log, &price, &found);
    if (!result.error.isEmpty()) {
        result.ran = false;
        return result;
    }
    result.priceText = rules::twoDecimalText(price);
    return result;
}

} // namespace tesvane::editor
