#pragma once

#include "GroupField.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tesvane::stats {

enum class OrderKindFilter {
    All,
    Log,  // 原木订单
    Sawn, // 锯材订单
};

// Which stored lines the figures cover, and how they are grouped.
struct StatsFilter
{
    QDate from; // 检尺日期 from this day on; null: no lower bound
    QDate to;   // up to and including this day; null: no upper bound
    OrderKindFilter kind = OrderKindFilter::All;
    QString customer; // exact 客户名称; empty: every customer
    QString species;  // exact 材种 of the line; empty: every species
    QString handler;  // exact 经手人; empty: every handler
    QList<GroupField> groups; // none, one or two levels

    bool operator==(const StatsFilter &) const = default;
};

} // namespace tesvane::stats
