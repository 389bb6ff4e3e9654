#include "PriceLookup.h"

#include "LineEntry.h"
#include "data/Names.h"
#include "data/Sql.h"
#include "rules/NumberReading.h"
#include "rules/NumberText.h"

#include <QSqlQuery>
#include <optional>

namespace tesvane::editor {

namespace {

const QString logPriceSql = QStringLiteral(
    "SELECT [单价] FROM [单价表] WHERE [类型] = :kind AND [长（M）] = :len "
    "AND [宽、径（CM）] = :width");
const QString sawnPriceSql = QStringLiteral(
    "SELECT [单价] FROM [单价表] WHERE [类型] = :kind AND [长（M）] = :len "
    "AND [宽、径（CM）] = :width AND [高（CM）] = :height");

} // namespace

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

    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!data::prepare(query, log ? logPriceSql : sawnPriceSql, &result.error)) {
        result.ran = false;
        return result;
    }
    query.bindValue(QStringLiteral(":kind"),
                    log ? data::names::logPriceKind : data::names::sawnPriceKind);
    query.bindValue(QStringLiteral(":len"), *length);
    query.bindValue(QStringLiteral(":width"), *width);
    if (!log)
        query.bindValue(QStringLiteral(":height"), *height);
    if (!data::exec(query, &result.error)) {
        result.ran = false;
        return result;
    }
    const double price = query.next() ? query.value(0).toDouble() : 0.0;
    result.priceText = rules::twoDecimalText(price);
    return result;
}

} // namespace tesvane::editor
