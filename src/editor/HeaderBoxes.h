#pragma once

#include <QDate>
#include <QString>

namespace tesvane::editor {

// The editor's header boxes as typed: as a review mode setup receives them
// from the main list, and as the editor's workflow takes them from the
// window. What is stored is data::StoredHeaderRow.
struct HeaderBoxes
{
    QString number;   // 检尺码单号
    QDate date;       // 检尺日期
    QString customer; // 客户名称
    QString handler;  // 经手人
    QString species;  // 材种
};

} // namespace tesvane::editor
