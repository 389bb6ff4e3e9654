#include "StatsQuery.h"

#include "rules/Rounding.h"

namespace tesvane::stats {

QString runStatistics(const QSqlDatabase &db, const StatsFilter &filter, StatsResult *result)
{
    return data::StatsReads(db).grouped(filter, result);
}

QString listOrders(const QSqlDatabase &db, const StatsFilter &filter,
                   const QStringList &groupValues, QList<OrderRow> *orders)
{
    return data::StatsReads(db).orders(filter, groupValues, orders);
}

QString shareText(rules::Fixed4 part, rules::Fixed4 whole)
{
    if (whole.units() == 0)
        return QStringLiteral("0.0");
    // Tenths of a percent, in 128 bits.
    const qint64 tenths = rules::roundedQuotient(__int128(part.units()) * 1000, whole.units());
    return rules::Fixed4::fromUnits(tenths * 1000).fixedText(1);
}

} // namespace tesvane::stats
