#include "StatsQuery.h"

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
    // Tenths of a percent, halves away from zero, in 128 bits.
    const __int128 scaled = __int128(part.units()) * 2000 / whole.units();
    const __int128 tenths = scaled >= 0 ? (scaled + 1) / 2 : -((-scaled + 1) / 2);
    return rules::Fixed4::fromUnits(qint64(tenths) * 1000).fixedText(1);
}

} // namespace tesvane::stats
