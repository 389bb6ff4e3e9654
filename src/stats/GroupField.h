#pragma once

#include "data/StatsReads.h"

#include <QList>
#include <QString>
#include <optional>

namespace tesvane::stats {

// What the figures can be grouped by (see data::StatsGroup).
using GroupField = data::StatsGroup;

inline const QList<GroupField> allGroupFields = {GroupField::Customer, GroupField::Species,
                                                 GroupField::Month, GroupField::Kind,
                                                 GroupField::Handler};

// The command-line name: customer, species, month, kind, handler.
QString commandName(GroupField field);
std::optional<GroupField> fieldFromCommandName(const QString &name);

// The column title the window shows: 客户名称, 材种, 月份, 订单类型, 经手人.
QString title(GroupField field);

} // namespace tesvane::stats
