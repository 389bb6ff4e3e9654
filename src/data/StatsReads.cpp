#include "StatsReads.h"

#include "LineSums.h"
#include "LineTable.h"
#include "Names.h"
#include "OrderSummaries.h"
#include "Sql.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace tesvane::data {

namespace {

using namespace names;

// Headers as h, lines (or their per-order summaries) as l: both name the
// order number and the species alike, so every condition and group reads
// the same over either.
const QString fromLines = QStringLiteral(" FROM [%1] h JOIN [%2] l ON l.[%3] = h.[%4]")
                              .arg(orderTable, lineTable, lineOrderNumber, orderNumber);
const QString fromSummaries = QStringLiteral(" FROM [%1] h JOIN [%2] l ON l.[%3] = h.[%4]")
                                  .arg(orderTable, summaryTable, summaryOrderNumber, orderNumber);

QString headerColumn(const QString &column)
{
    return QStringLiteral("h.") + bracketed(column);
}

// The statement expression of a group field; a missing value reads as an
// empty text.
QString groupExpression(StatsGroup field)
{
    switch (field) {
    case StatsGroup::Customer:
        return QStringLiteral("COALESCE(%1, '')").arg(headerColumn(customer));
    case StatsGroup::Species:
        return QStringLiteral("COALESCE(l.[%1], '')").arg(lineSpecies);
    case StatsGroup::Month:
        return QStringLiteral("COALESCE(substr(%1, 1, 7), '')").arg(headerColumn(orderDate));
    case StatsGroup::Kind:
        return QStringLiteral("COALESCE(%1, '')").arg(headerColumn(orderKind));
    case StatsGroup::Handler:
        return QStringLiteral("COALESCE(%1, '')").arg(headerColumn(handler));
    }
    return {};
}

// The sums of the covered rows: over lines as the editor sums them, over
// summaries the sums they keep.
ExactSumTerms sumTerms(const QSqlDatabase &db, bool fromSummaryRows)
{
    if (!fromSummaryRows)
        return exactSumTerms(db, QStringLiteral("l."));
    const QString sum = QStringLiteral("CAST(sum(l.[%1]) AS BIGINT)");
    return {sum.arg(summaryOddLines), sum.arg(summaryPieces), sum.arg(summaryVolumeUnits),
            sum.arg(summaryValueUnits)};
}

// A condition of the selection: a fixed SQL text and the value bound to its
// placeholder. Conditions on the order header only can also select headers
// without reaching a line.
struct Condition
{
    QString text; // with %1 where the placeholder's suffix goes
    QString placeholder;
    QVariant value;
    bool onLine = false;
};

QList<Condition> conditions(const StatsSelection &selection)
{
    QList<Condition> list;
    const QString compare = QStringLiteral("%1 %2 %3%4");
    const auto header = [&](const QString &column, const char *op, const QString &placeholder,
                            const QVariant &value) {
        list.append({compare.arg(headerColumn(column), QLatin1String(op), placeholder,
                                 QStringLiteral("%1")),
                     placeholder, value});
    };
    // Dates are stored as yyyy-MM-dd texts; "before the next day" also
    // takes a stored text that carries a time after the date.
    if (selection.from.isValid())
        header(orderDate, ">=", QStringLiteral(":from"), selection.from.toString(dateFormat));
    // After 9999-12-31 comes a five-digit year, which as a text sorts
    // before it: the last day has no bound after it.
    const QDate after = selection.to.isValid() ? selection.to.addDays(1) : QDate();
    if (after.isValid() && after.year() <= 9999)
        header(orderDate, "<", QStringLiteral(":before"), after.toString(dateFormat));
    if (selection.kind != StatsKind::All)
        header(orderKind, "=", QStringLiteral(":kind"),
               selection.kind == StatsKind::Log ? logOrder : sawnOrder);
    if (!selection.customer.isEmpty())
        header(customer, "=", QStringLiteral(":customer"), selection.customer);
    if (!selection.handler.isEmpty())
        header(handler, "=", QStringLiteral(":handler"), selection.handler);
    if (!selection.species.isEmpty())
        list.append({QStringLiteral("l.[%1] = :species%2").arg(lineSpecies, QStringLiteral("%1")),
                     QStringLiteral(":species"), selection.species, true});
    return list;
}

QString whereClause(const QList<Condition> &list)
{
    QStringList texts;
    for (const Condition &condition : list)
        texts << condition.text.arg(QString());
    return texts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + texts.join(QStringLiteral(" AND "));
}

// Prepares a statement whose WHERE clause came from whereClause(list), binds
// the conditions and runs it forward only; the engine's error, or empty.
QString runFiltered(QSqlQuery &query, const QString &statement, const QList<Condition> &list)
{
    query.setForwardOnly(true);
    QString error;
    if (!prepare(query, statement, &error))
        return error;
    for (const Condition &condition : list)
        query.bindValue(condition.placeholder, condition.value);
    exec(query, &error);
    return error;
}

QStringList groupColumns(const StatsSelection &selection)
{
    QStringList columns;
    for (StatsGroup field : selection.groups)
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

// An order with lines of two species counts in both species groups but
// once in the total; grouped by header fields only, each order is in one
// group and the groups' counts add up to the total.
bool groupsSplitOrders(const StatsSelection &selection)
{
    return selection.groups.contains(StatsGroup::Species);
}

// Grouped sums, and (after UNION ALL, where groups split orders) the
// number of distinct orders over all groups. Only the order count needs the
// second part; the other totals are the sums of the groups.
QString groupedStatement(const QSqlDatabase &db, const StatsSelection &selection,
                         const QList<Condition> &list, bool fromSummaryRows)
{
    const ExactSumTerms sums = sumTerms(db, fromSummaryRows);
    const QStringList columns = groupColumns(selection);
    const QString orders = QStringLiteral("count(DISTINCT %1)").arg(headerColumn(orderNumber));
    QString statement = QStringLiteral("SELECT 0");
    for (const QString &column : columns)
        statement += QStringLiteral(", ") + column;
    statement += QStringLiteral(", %1, %2, %3, %4, %5")
                     .arg(orders, sums.pieces, sums.volumeUnits, sums.valueUnits, sums.oddLines);
    statement += (fromSummaryRows ? fromSummaries : fromLines) + whereClause(list);
    if (columns.isEmpty())
        return statement;
    statement += QStringLiteral(" GROUP BY ") + positions(int(columns.size()));
    if (!groupsSplitOrders(selection))
        return statement;

    // The total's order count: headers that own a covered line.
    QString exists = QStringLiteral("EXISTS (SELECT 1 FROM [%1] l WHERE l.[%2] = %3")
                         .arg(fromSummaryRows ? summaryTable : lineTable, lineOrderNumber,
                              headerColumn(orderNumber));
    QStringList totalConditions;
    for (const Condition &condition : list) {
        if (condition.onLine)
            exists += QStringLiteral(" AND ") + condition.text.arg(QStringLiteral("2"));
        else
            totalConditions << condition.text.arg(QStringLiteral("2"));
    }
    totalConditions << exists + u')';
    statement += QStringLiteral(" UNION ALL SELECT 1");
    for (qsizetype i = 0; i < columns.size(); ++i)
        statement += QStringLiteral(", ''");
    statement += QStringLiteral(", %1, 0, 0, 0, 0 FROM [%2] h WHERE ").arg(orders, orderTable)
                 + totalConditions.join(QStringLiteral(" AND "));
    return statement;
}

BoundStatement bound(const QSqlDatabase &db, const StatsSelection &selection, bool fromSummaryRows)
{
    const QList<Condition> list = conditions(selection);
    BoundStatement statement;
    statement.sql = sql(db, groupedStatement(db, selection, list, fromSummaryRows));
    for (const Condition &condition : list)
        statement.values.append({condition.placeholder, condition.value});
    if (groupsSplitOrders(selection)) {
        for (const Condition &condition : list)
            statement.values.append({condition.placeholder + QStringLiteral("2"), condition.value});
    }
    return statement;
}

// The covered lines one by one, summed as the editor sums them: for the
// rare database where a line holds a text or an odd number.
QString sumLineByLine(const QSqlDatabase &db, const StatsSelection &selection,
                      const QList<Condition> &list, StatsRows *result)
{
    const QStringList columns = groupColumns(selection);
    QString statement = QStringLiteral("SELECT ");
    for (const QString &column : columns)
        statement += column + QStringLiteral(", ");
    statement += QStringLiteral("%1, l.[%2], l.[%3], l.[%4]").arg(headerColumn(orderNumber), pieces, volume, value)
                 + fromLines + whereClause(list);
    QSqlQuery query(db);
    if (QString error = runFiltered(query, statement, list); !error.isEmpty())
        return error;

    struct Group
    {
        LineSums sums;
        QSet<QString> orders;
    };
    QHash<QStringList, Group> groups;
    QSet<QString> allOrders;
    LineSums total;
    const int n = int(columns.size());
    while (query.next()) {
        QStringList key;
        for (int i = 0; i < n; ++i)
            key << query.value(i).toString();
        const QString number = query.value(n).toString();
        const auto asValue = [](const QVariant &v) { return v.isNull() ? QVariant() : v; };
        Group &group = groups[key];
        addLine(&group.sums, asValue(query.value(n + 1)), asValue(query.value(n + 2)),
                asValue(query.value(n + 3)));
        addLine(&total, asValue(query.value(n + 1)), asValue(query.value(n + 2)),
                asValue(query.value(n + 3)));
        group.orders.insert(number);
        allOrders.insert(number);
    }
    if (query.lastError().isValid())
        return query.lastError().text();
    result->rows.clear();
    if (n > 0) {
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            const LineSums &s = it->sums;
            result->rows.append({it.key(), {it->orders.size(), s.pieces, s.volume, s.value}});
        }
    }
    result->total = {allOrders.size(), total.pieces, total.volume, total.value};
    return {};
}

bool rowLess(const StatsGroupRow &a, const StatsGroupRow &b)
{
    for (qsizetype i = 0; i < a.values.size() && i < b.values.size(); ++i) {
        if (a.values[i] != b.values[i])
            return codePointLess(a.values[i], b.values[i]);
    }
    return false;
}

bool useSummaries(const QSqlDatabase &db, QString *error)
{
    error->clear();
    return hasOrderSummaries(db, error);
}

} // namespace

bool codePointLess(const QString &a, const QString &b)
{
    // UTF-8 bytes compare in code-point order (UTF-16 units do not, past
    // the surrogates).
    return a.toUtf8() < b.toUtf8();
}

BoundStatement StatsReads::lineLevelStatement(const StatsSelection &selection) const
{
    return bound(m_db, selection, false);
}

QString StatsReads::grouped(const StatsSelection &selection, StatsRows *result) const
{
    QString error;
    const bool summaries = useSummaries(m_db, &error);
    if (!error.isEmpty())
        return error;
    return run(selection, summaries, result);
}

QString StatsReads::groupedFromLines(const StatsSelection &selection, StatsRows *result) const
{
    return run(selection, false, result);
}

QString StatsReads::run(const StatsSelection &selection, bool fromSummaries, StatsRows *result) const
{
    const BoundStatement statement = bound(m_db, selection, fromSummaries);
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(statement.sql))
        return query.lastError().text();
    for (const auto &[placeholder, value] : statement.values)
        query.bindValue(placeholder, value);
    QString error;
    if (!exec(query, &error))
        return error;

    const int n = int(selection.groups.size());
    StatsRows out;
    qint64 oddLines = 0;
    while (query.next()) {
        const bool totalRow = query.value(0).toInt() == 1;
        StatsFigures figures;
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
        if (!groupsSplitOrders(selection))
            out.total.orders += figures.orders;
        out.total.pieces += figures.pieces;
        out.total.volume += figures.volume;
        out.total.value += figures.value;
    }
    if (query.lastError().isValid())
        return query.lastError().text();
    query.finish();
    if (oddLines > 0) {
        error = sumLineByLine(m_db, selection, conditions(selection), &out);
        if (!error.isEmpty())
            return error;
    }
    std::sort(out.rows.begin(), out.rows.end(), rowLess);
    *result = out;
    return {};
}

QString StatsReads::orders(const StatsSelection &selection, const QStringList &groupValues,
                           QList<StatsOrder> *orders) const
{
    QString error;
    const bool summaries = useSummaries(m_db, &error);
    if (!error.isEmpty())
        return error;
    QList<Condition> list = conditions(selection);
    for (qsizetype i = 0; i < groupValues.size() && i < selection.groups.size(); ++i) {
        const QString placeholder = QStringLiteral(":group") + QString::number(i);
        list.append({groupExpression(selection.groups[i]) + QStringLiteral(" = ") + placeholder
                         + QStringLiteral("%1"),
                     placeholder, groupValues[i], selection.groups[i] == StatsGroup::Species});
    }
    const ExactSumTerms sums = sumTerms(m_db, summaries);
    const QString headerColumns =
        QStringList{headerColumn(orderDate), headerColumn(orderNumber), headerColumn(orderKind),
                    headerColumn(customer), headerColumn(handler)}
            .join(QStringLiteral(", "));
    const QString statement =
        QStringLiteral("SELECT %1, %2, %3, %4, %5").arg(headerColumns, sums.pieces, sums.volumeUnits,
                                                        sums.valueUnits, sums.oddLines)
        + (summaries ? fromSummaries : fromLines) + whereClause(list)
        + QStringLiteral(" GROUP BY ") + headerColumns;
    QSqlQuery query(m_db);
    if (error = runFiltered(query, statement, list); !error.isEmpty())
        return error;
    QList<StatsOrder> out;
    QStringList oddOrders;
    while (query.next()) {
        StatsOrder row;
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
    for (StatsOrder &row : out) {
        if (!oddOrders.contains(row.number))
            continue;
        StatsSelection one = selection;
        one.groups.clear();
        QList<Condition> oneList = list;
        oneList.append({QStringLiteral("%1 = :number%2").arg(headerColumn(orderNumber), QStringLiteral("%1")),
                        QStringLiteral(":number"), row.number});
        StatsRows single;
        if (error = sumLineByLine(m_db, one, oneList, &single); !error.isEmpty())
            return error;
        row.figures = single.total;
    }
    std::sort(out.begin(), out.end(), [](const StatsOrder &a, const StatsOrder &b) {
        if (a.date != b.date)
            return codePointLess(a.date, b.date);
        return codePointLess(a.number, b.number);
    });
    *orders = out;
    return {};
}

QString StatsReads::storedTexts(HeaderText column, QStringList *texts) const
{
    const QString name = column == HeaderText::Customer ? customer
                         : column == HeaderText::Species ? species
                                                         : handler;
    texts->clear();
    const QString error = forEachRow(m_db,
                                     QStringLiteral("SELECT DISTINCT [%1] FROM [%2]").arg(name, orderTable),
                                     {}, [texts](const QSqlQuery &row) {
                                         const QString text = row.value(0).toString();
                                         if (!text.isEmpty())
                                             texts->append(text);
                                     });
    if (!error.isEmpty()) {
        texts->clear();
        return error;
    }
    std::sort(texts->begin(), texts->end(), codePointLess);
    return {};
}

} // namespace tesvane::data
