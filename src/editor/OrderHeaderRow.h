#pragma once

#include <QDate>
#include <QString>

namespace tesvane::editor {

// The header of a saved order as a review mode setup receives it.
struct OrderHeaderRow
{
    QString number;   // 检尺码单号
    QDate date;       // 检尺日期
    QString customer; // 客户名称
    QString handler;  // 经手人
    QString species;  // 材种
};

} // namespace tesvane::editor
