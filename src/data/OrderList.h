#pragma once

#include <QString>

// Statements of the main list of order headers. Every list is in 序号 order,
// the order the headers were stored in: an engine's own order (PostgreSQL
// moves a changed row to the end) would shuffle the list after every save.
namespace tesvane::data::orderlist {

inline const QString startupStatement = QStringLiteral("SELECT * FROM [码单表] ORDER BY [序号]");
inline const QString allStatement = QStringLiteral("SELECT * FROM [码单表] ORDER BY [序号]");
// The search text is bound twice, wrapped in "%": "%" and "_" typed by the
// user still act as wildcards, a quote is just a character.
inline const QString searchStatement = QStringLiteral(
    "SELECT * FROM [码单表] WHERE ([检尺码单号] LIKE :number) OR ([客户名称] LIKE :customer) "
    "ORDER BY [序号]");

} // namespace tesvane::data::orderlist
