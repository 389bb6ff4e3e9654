#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tesvane::stats {

// What the figures can be grouped by. The set is fixed: each field maps to
// one fixed SQL expression, so nothing the user types reaches the SQL text.
enum class GroupField {
    Customer, // 客户名称 of the order
    Species,  // 材种 of the line (not of the order header)
    Month,    // yyyy-MM of 检尺日期
    Kind,     // 订单类型
    Handler,  // 经手人
};

inline const QList<GroupField> allGroupFields = {GroupField::Customer, GroupField::Species,
                                                 GroupField::Month, GroupField::Kind,
                                                 GroupField::Handler};

// The command-line name: customer, species, month, kind, handler.
QString commandName(GroupField field);
std::optional<GroupField> fieldFromCommandName(const QString &name);

// The column title the window shows: 客户名称, 材种, 月份, 订单类型, 经手人.
QString title(GroupField field);

// The statement template expression of the field over the header alias h
// and the line alias l; a missing value reads as an empty text.
QString groupExpression(GroupField field);

} // namespace tesvane::stats
