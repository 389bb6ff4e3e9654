#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace tesvane::test {

// Rows of 单价表 as "类型|长|宽|高|单价" texts in stored order, NULL as "-".
inline QStringList priceRows(const QSqlDatabase &db)
{
    QStringList rows;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT \"类型\", \"长（M）\", \"宽、径（CM）\", \"高（CM）\", \"单价\" "
                          "FROM \"单价表\" ORDER BY rowid"));
    while (q.next()) {
        QStringList cells{q.value(0).toString()};
        for (int i = 1; i < 5; ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("-")
                                          : QString::number(q.value(i).toDouble(), 'g', 15));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace tesvane::test
