#include "GroupField.h"

namespace tesvane::stats {

QString commandName(GroupField field)
{
    switch (field) {
    case GroupField::Customer: return QStringLiteral("customer");
    case GroupField::Species: return QStringLiteral("species");
    case GroupField::Month: return QStringLiteral("month");
    case GroupField::Kind: return QStringLiteral("kind");
    case GroupField::Handler: return QStringLiteral("handler");
    }
    return {};
}

std::optional<GroupField> fieldFromCommandName(const QString &name)
{
    for (GroupField field : allGroupFields) {
        if (commandName(field) == name)
            return field;
    }
    return std::nullopt;
}

QString title(GroupField field)
{
    switch (field) {
    case GroupField::Customer: return QStringLiteral("客户名称");
    case GroupField::Species: return QStringLiteral("材种");
    case GroupField::Month: return QStringLiteral("月份");
    case GroupField::Kind: return QStringLiteral("订单类型");
    case GroupField::Handler: return QStringLiteral("经手人");
    }
    return {};
}

} // namespace tesvane::stats
