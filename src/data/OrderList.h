#pragma once

#include <QString>

// Statements of the main list of order headers. No statement sorts: the list
// shows rows in the order the engine returns them.
namespace tesvane::data::orderlist {

inline const QString startupStatement = QStringLiteral("SELECT * FROM [码单表] ");
inline const QString allStatement = QStringLiteral("SELECT * FROM [码单表]");
// The search text is bound twice, wrapped in "%": "%" and "_" typed by the
// user still act as wildcards, a quote is just a character.
inline const QString searchStatement = QStringLiteral(
    "SELECT * FROM [码单表] WHERE ([检尺码单号] LIKE :number) OR ([客户名称] LIKE :customer)");

} // namespace tesvane::data::orderlist
