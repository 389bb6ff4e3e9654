#include "StatsQuery.h"

#include "data/LineSums.h"
#include "data/LineTable.h"
#include "data/Names.h"
#include "data/Sql.h"
#include "rules/Rounding.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace tesvane::stats {

namespace {

const QString fromTables = QStringLiteral(
    " FROM [码单表] h JOIN [详单表] l ON l.[订单编号] = h.[检尺码单号]");

// A condition of the filter: a fixed SQL text and the value bound to its
// placeholder. Conditions on the order header only can also select headers
// without reaching a line.
struct Condition
{
    QString text; // with %1 where the placeholder's suffix goes
    QString placeholder;
    QVariant value;
};

QString kindText(OrderKindFilter kind)
{
    return kind == OrderKindFilter::Log ? data::names::logOrder : data::names::sawnOrder;
}

QList<Condition> conditions(const StatsFilter &filter)
{
    QList<Condition> list;
    // Dates are stored as yyyy-MM-dd texts; "before the next day" also
    // takes a stored text that carries a time after the date.
    if (filter.from.isValid())
        list.append({QStringLiteral("h.[检尺日期] >= :from%1"), QStringLiteral(":from"),
                     filter.from.toString(data::names::dateFormat)});
    // After 9999-12-31 comes a five-digit year, which as a text sorts
    // before it: the last day has no bound after it.
    const QDate after = filter.to.isValid() ? filter.to.addDays(1) : QDate();
    if (after.isValid() && after.year() <= 9999)
        list.append({QStringLiteral("h.[检尺日期] < :before%1"), QStringLiteral(":before"),
                     after.toString(data::names::dateFormat)});
    if (filter.kind != OrderKindFilter::All)
        list.append({QStringLiteral("h.[订单类型] = :kind%1"), QStringLiteral(":kind"),
                     kindText(filter.kind)});
    if (!filter.customer.isEmpty())
        list.append({QStringLiteral("h.[客户名称] = :customer%1"), QStringLiteral(":customer"),
                     filter.customer});
    if (!filter.handler.isEmpty())
        list.append({QStringLiteral("h.[经手人] = :handler%1"), QStringLiteral(":handler"),
                     filter.handler});
    if (!filter.species.isEmpty())
        list.append({QStringLiteral("l.[材种] = :species%1"), QStringLiteral(":species"),
                     filter.species});
    return list;
}

QString whereClause(const QList<Condition> &list, const QString &suffix)
{
    QStringList texts;
    for (const Condition &condition : list)
        texts << condition.text.arg(suffix);
    return texts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + texts.join(QStringLiteral(" AND "));
}

void bindConditions(QSqlQuery &query, const QList<Condition> &list, const QString &suffix)
{
    for (const Condition &condition : list)
        query.bindValue(condition.placeholder + suffix, condition.value);
}

// Prepares a statement whose WHERE clause came from whereClause(list), binds
// the conditions and runs it forward only; the engine's error, or empty.
QString runFiltered(QSqlQuery &query, const QString &statement, const QList<Condition> &list)
{
    query.setForwardOnly(true);
    QString error;
    if (!data::prepare(query, statement, &error))
        return error;
    bindConditions(query, list, QString());
    data::exec(query, &error);
    return error;
}

QStringList groupColumns(const StatsFilter &filter)
{
    QStringList columns;
    for (GroupField field : filter.groups)
        columns << groupExpression(field);
    return columns;
}

QString positions(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QString::number(i + 1); // column 1 is the row kind
    return list.join(QStringLiteral(", "));
}

// Grouped sums, and (after UNION ALL) the number of distinct orders over
// all groups: an order with lines of two species counts in both species
// groups but once in the total. Only the order count needs the second part;
// the other totals are the sums of the groups.
QString groupedStatement(const QSqlDatabase &db, const StatsFilter &filter,
                         const QList<Condition> &list)
{
    const data::ExactSumTerms sums = data::exactSumTerms(db, QStringLiteral("l."));
    const QStringList columns = groupColumns(filter);
    QString statement = QStringLiteral("SELECT 0");
    for (const QString &column : columns)
        statement += QStringLiteral(", ") + column;
    statement += QStringLiteral(", count(DISTINCT h.[检尺码单号]), %1, %2, %3, %4")
                     .arg(sums.pieces, sums.volumeUnits, sums.valueUnits, sums.oddLines);
    statement += fromTables + whereClause(list, QString());
    if (columns.isEmpty())
        return statement;
    statement += QStringLiteral(" GROUP BY ") + positions(int(columns.size()));

    // The total's order count: headers that own a covered line.
    QList<Condition> headerConditions;
    QList<Condition> lineConditions;
    for (const Condition &condition : list)
        (condition.text.startsWith(QLatin1String("l.")) ? lineConditions : headerConditions) << condition;
    QString exists = QStringLiteral("EXISTS (SELECT 1 FROM [详单表] l WHERE l.[订单编号] = h.[检尺码单号]");
    for (const Condition &condition : lineConditions)
        exists += QStringLiteral(" AND ") + condition.text.arg(QStringLiteral("2"));
    exists += QLatin1Char(')');
    QStringList totalConditions;
    for (const Condition &condition : headerConditions)
        totalConditions << condition.text.arg(QStringLiteral("2"));
    totalConditions << exists;
    statement += QStringLiteral(" UNION ALL SELECT 1");
    for (qsizetype i = 0; i < columns.size(); ++i)
        statement += QStringLiteral(", ''");
    statement += QStringLiteral(", count(DISTINCT h.[检尺码单号]), 0, 0, 0, 0 FROM [码单表] h WHERE ")
                 + totalConditions.join(QStringLiteral(" AND "));
    return statement;
}

// The covered lines one by one, summed as the editor sums them: for the
// rare database where a line holds a text or an odd number.
QString sumLineByLine(const QSqlDatabase &db, const StatsFilter &filter,
                      const QList<Condition> &list, StatsResult *result)
{
    const QStringList columns = groupColumns(filter);
    QString statement = QStringLiteral("SELECT ");
    for (const QString &column : columns)
        statement += column + QStringLiteral(", ");
    statement += QStringLiteral("h.[检尺码单号], l.[根], l.[材积], l.[价值]") + fromTables
                 + whereClause(list, QString());
    QSqlQuery query(db);
    if (QString error = runFiltered(query, statement, list); !error.isEmpty())
        return error;

    struct Group
    {
        data::LineSums sums;
        QSet<QString> orders;
    };
    QHash<QStringList, Group> groups;
    QSet<QString> allOrders;
    data::LineSums total;
    const int n = int(columns.size());
    while (query.next()) {
        QStringList key;
        for (int i = 0; i < n; ++i)
            key << query.value(i).toString();
        const QString number = query.value(n).toString();
        const auto asValue = [](const QVariant &v) { return v.isNull() ? QVariant() : v; };
        Group &group = groups[key];
        data::addLine(&group.sums, asValue(query.value(n + 1)), asValue(query.value(n + 2)),
                        asValue(query.value(n + 3)));
        data::addLine(&total, asValue(query.value(n + 1)), asValue(query.value(n + 2)),
                        asValue(query.value(n + 3)));
        group.orders.insert(number);
        allOrders.insert(number);
    }
    result->rows.clear();
    if (n > 0) {
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            const data::LineSums &s = it->sums;
            result->rows.append({it.key(), {it->orders.size(), s.pieces, s.volume, s.value}});
        }
    }
    result->total = {allOrders.size(), total.pieces, total.volume, total.value};
    return {};
}

bool rowLess(const GroupRow &a, const GroupRow &b)
{
    for (qsizetype i = 0; i < a.values.size() && i < b.values.size(); ++i) {
        if (a.values[i] != b.values[i])
            return codePointLess(a.values[i], b.values[i]);
    }
    return false;
}

} // namespace

bool codePointLess(const QString &a, const QString &b)
{
    // UTF-8 bytes compare in code-point order (UTF-16 units do not, past
    // the surrogates).
    return a.toUtf8() < b.toUtf8();
}

BoundStatement statisticsStatement(const QSqlDatabase &db, const StatsFilter &filter)
{
    const QList<Condition> list = conditions(filter);
    BoundStatement statement;
    statement.sql = data::sql(db, groupedStatement(db, filter, list));
    for (const Condition &condition : list)
        statement.values.append({condition.placeholder, condition.value});
    if (!filter.groups.isEmpty()) {
        for (const Condition &condition : list)
            statement.values.append({condition.placeholder + QStringLiteral("2"), condition.value});
    }
    return statement;
}

QString runStatistics(const QSqlDatabase &db, const StatsFilter &filter, StatsResult *result)
{
    const QList<Condition> list = conditions(filter);
    const BoundStatement statement = statisticsStatement(db, filter);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement.sql))
        return query.lastError().text();
    for (const auto &[placeholder, value] : statement.values)
        query.bindValue(placeholder, value);
    QString error;
    if (!data::exec(query, &error))
        return error;

    const int n = int(filter.groups.size());
    StatsResult out;
    qint64 oddLines = 0;
    while (query.next()) {
        const bool totalRow = query.value(0).toInt() == 1;
        Figures figures;
        figures.orders = query.value(n + 1).toLongLong();
        if (totalRow) {
            out.total.orders = figures.orders;
            continue;
        }
        figures.pieces = query.value(n + 2).toLongLong();
        figures.volume = rules::Fixed4::fromUnits(query.value(n + 3).toLongLong());
        figures.value = rules::Fixed4::fromUnits(query.value(n + 4).toLongLong());
        oddLines += query.value(n + 5).toLongLong();
        if (n == 0) {
            out.total = figures;
            continue;
        }
        QStringList values;
        for (int i = 1; i <= n; ++i)
            values << query.value(i).toString();
        out.rows.append({values, figures});
        out.total.pieces += figures.pieces;
        out.total.volume += figures.volume;
        out.total.value += figures.value;
    }
    if (query.lastError().isValid())
        return query.lastError().text();
    query.finish();
    if (oddLines > 0) {
        error = sumLineByLine(db, filter, list, &out);
        if (!error.isEmpty())
            return error;
    }
    std::sort(out.rows.begin(), out.rows.end(), rowLess);
    *result = out;
    return {};
}

QString listOrders(const QSqlDatabase &db, const StatsFilter &filter,
                   const QStringList &groupValues, QList<OrderRow> *orders)
{
    QList<Condition> list = conditions(filter);
    for (qsizetype i = 0; i < groupValues.size() && i < filter.groups.size(); ++i) {
        const QString placeholder = QStringLiteral(":group") + QString::number(i);
        list.append({groupExpression(filter.groups[i]) + QStringLiteral(" = ") + placeholder
                         + QStringLiteral("%1"),
                     placeholder, groupValues[i]});
    }
    const data::ExactSumTerms sums = data::exactSumTerms(db, QStringLiteral("l."));
    const QString statement =
        QStringLiteral("SELECT h.[检尺日期], h.[检尺码单号], h.[订单类型], h.[客户名称], h.[经手人], "
                       "%1, %2, %3, %4")
            .arg(sums.pieces, sums.volumeUnits, sums.valueUnits, sums.oddLines)
        + fromTables + whereClause(list, QString())
        + QStringLiteral(" GROUP BY h.[检尺日期], h.[检尺码单号], h.[订单类型], h.[客户名称], h.[经手人]");
    QSqlQuery query(db);
    if (QString error = runFiltered(query, statement, list); !error.isEmpty())
        return error;
    QList<OrderRow> out;
    QStringList oddOrders;
    while (query.next()) {
        OrderRow row;
        row.date = query.value(0).toString();
        row.number = query.value(1).toString();
        row.kind = query.value(2).toString();
        row.customer = query.value(3).toString();
        row.handler = query.value(4).toString();
        row.figures = {1, query.value(5).toLongLong(),
                       rules::Fixed4::fromUnits(query.value(6).toLongLong()),
                       rules::Fixed4::fromUnits(query.value(7).toLongLong())};
        if (query.value(8).toLongLong() > 0)
            oddOrders << row.number;
        out.append(row);
    }
    if (query.lastError().isValid())
        return query.lastError().text();
    query.finish();
    // An order with an odd stored value: its covered lines one by one.
    for (OrderRow &row : out) {
        if (!oddOrders.contains(row.number))
            continue;
        StatsFilter one = filter;
        one.groups.clear();
        QList<Condition> oneList = list;
        oneList.append({QStringLiteral("h.[检尺码单号] = :number%1"), QStringLiteral(":number"), row.number});
        StatsResult single;
        if (const QString error = sumLineByLine(db, one, oneList, &single); !error.isEmpty())
            return error;
        row.figures = single.total;
    }
    std::sort(out.begin(), out.end(), [](const OrderRow &a, const OrderRow &b) {
        if (a.date != b.date)
            return codePointLess(a.date, b.date);
        return codePointLess(a.number, b.number);
    });
    *orders = out;
    return {};
}

QString shareText(rules::Fixed4 part, rules::Fixed4 whole)
{
    if (whole.units() == 0)
        return QStringLiteral("0.0");
    // Tenths of a percent, in 128 bits.
    const qint64 tenths = rules::roundedQuotient(__int128(part.units()) * 1000, whole.units());
    return rules::Fixed4::fromUnits(tenths * 1000).fixedText(1);
}

} // namespace tesvane::stats
