#pragma once

#include "Names.h"

#include <QString>

// Statements of the main list of order headers. Every list is in 序号 order,
// the order the headers were stored in: an engine's own order (PostgreSQL
// moves a changed row to the end) would shuffle the list after every save.
namespace tesvane::data::orderlist {

inline const QString allStatement =
    QStringLiteral("SELECT * FROM [%1] ORDER BY [%2]").arg(names::orderTable, names::orderSerial);
// The list the main window starts with: all of them.
inline const QString startupStatement = allStatement;
// The search text is bound twice, wrapped in "%": "%" and "_" typed by the
// user still act as wildcards, a quote is just a character.
inline const QString searchStatement =
    QStringLiteral("SELECT * FROM [%1] WHERE ([%2] LIKE :number) OR ([%3] LIKE :customer) "
                   "ORDER BY [%4]")
        .arg(names::orderTable, names::orderNumber, names::customer, names::orderSerial);

} // namespace tesvane::data::orderlist
