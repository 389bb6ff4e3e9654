#pragma once

#include <QString>

// The titles the tally line columns carry wherever lines are shown: the
// editor's grid, its spreadsheet export and the price list's size column.
namespace tesvane::data::columnTitles {

inline const QString species = QStringLiteral("材种");
inline const QString length = QStringLiteral("长(M)");
inline const QString diameter = QStringLiteral("径(CM)"); // round logs
inline const QString width = QStringLiteral("宽(CM)");    // sawn timber
inline const QString height = QStringLiteral("高(CM)");
inline const QString pieces = QStringLiteral("根");
inline const QString volume = QStringLiteral("材积");
inline const QString unitPrice = QStringLiteral("单价(元)");
inline const QString value = QStringLiteral("价值(元)");

// The second size column: the diameter of logs, the width of sawn timber.
inline QString sizeTitle(bool sawn)
{
    return sawn ? width : diameter;
}

} // namespace tesvane::data::columnTitles
