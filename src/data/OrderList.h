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
inline const QString searchCondition =
    QStringLiteral("([%1] LIKE :number) OR ([%2] LIKE :customer)")
        .arg(names::orderNumber, names::customer);
inline const QString searchStatement =
    QStringLiteral("SELECT * FROM [%1] WHERE %2 ORDER BY [%3]")
        .arg(names::orderTable, searchCondition, names::orderSerial);

// The number of headers and the sums of their 根数, 材积 and 价值 (the last
// two in ten-thousandths, as LineSums adds them), for all of them and for
// the search.
inline const QString totalsColumns =
    QStringLiteral("count(*), CAST(sum([%1]) AS BIGINT), "
                   "CAST(sum(CAST(round([%2] * 10000) AS BIGINT)) AS BIGINT), "
                   "CAST(sum(CAST(round([%3] * 10000) AS BIGINT)) AS BIGINT)")
        .arg(names::totalPieces, names::totalVolume, names::totalValue);
inline const QString allTotalsStatement =
    QStringLiteral("SELECT %1 FROM [%2]").arg(totalsColumns, names::orderTable);
inline const QString searchTotalsStatement =
    QStringLiteral("SELECT %1 FROM [%2] WHERE %3")
        .arg(totalsColumns, names::orderTable, searchCondition);

} // namespace tesvane::data::orderlist
