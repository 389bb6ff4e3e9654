#include "PriceTable.h"

#include "data/Names.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace tesvane::settings {

namespace {

using Status = PriceOutcome::Status;

const QString listStatement = QStringLiteral(
    "SELECT %1 AS [rowkey], [类型], [长（M）], [宽、径（CM）], [高（CM）], [单价] "
    "FROM [单价表] WHERE [类型] = :kind");
const QString logDuplicateStatement = QStringLiteral(
    "SELECT %1 AS [rowkey], [类型], [长（M）], [宽、径（CM）], [高（CM）], [单价] "
    "FROM [单价表] WHERE [类型] = :kind AND [长（M）] = :len AND [宽、径（CM）] = :width");
const QString sawnDuplicateStatement = QStringLiteral(
    "SELECT %1 AS [rowkey], [类型], [长（M）], [宽、径（CM）], [高（CM）], [单价] "
    "FROM [单价表] WHERE [类型] = :kind AND [长（M）] = :len AND [宽、径（CM）] = :width "
    "AND [高（CM）] = :height");
const QString insertStatement = QStringLiteral(
    "INSERT INTO [单价表] ([类型], [长（M）], [宽、径（CM）], [高（CM）], [单价]) "
    "VALUES (:kind, :len, :width, :height, :price)");
const QString updateStatement = QStringLiteral(
    "UPDATE [单价表] SET [长（M）] = :len, [宽、径（CM）] = :width, [单价] = :price, "
    "[高（CM）] = :height WHERE %1");
const QString deleteStatement = QStringLiteral("DELETE FROM [单价表] WHERE %1");

struct NumberText
{
    PriceField field;
    const char *placeholder;
    const QString *text;
    bool required;
    data::NumberColumn column;
};

PriceOutcome refused(PriceField field, const QString &message)
{
    PriceOutcome outcome;
    outcome.status = Status::Refused;
    outcome.field = field;
    outcome.message = message;
    return outcome;
}

PriceOutcome failed(const QString &message)
{
    PriceOutcome outcome;
    outcome.status = Status::Failed;
    outcome.message = message;
    return outcome;
}

PriceOutcome withStatus(Status status)
{
    PriceOutcome outcome;
    outcome.status = status;
    return outcome;
}

// Done only once the write is committed.
PriceOutcome committed(data::Transaction &transaction, int rowsAffected)
{
    if (rowsAffected < 1)
        return withStatus(Status::NotWritten);
    if (!transaction.commit())
        return failed(transaction.errorText());
    return withStatus(Status::Done);
}

// Binds every text or refuses the first bad one; the query is not run then.
std::optional<PriceOutcome> bindNumbers(QSqlQuery &query, std::initializer_list<NumberText> texts)
{
    for (const NumberText &t : texts) {
        if (t.required && data::trimBlanks(*t.text).isEmpty())
            return refused(t.field, QStringLiteral("不能为空。"));
        QString error;
        if (!data::bindNumberText(query, QLatin1String(t.placeholder), *t.text, t.column, &error))
            return refused(t.field, error);
    }
    return std::nullopt;
}

QString readEntries(QSqlQuery &query, QList<PriceEntry> *entries)
{
    entries->clear();
    while (query.next()) {
        entries->append({query.value(0), query.value(1).toString(), query.value(2),
                         query.value(3), query.value(4), query.value(5)});
    }
    return {};
}

} // namespace

QString kindText(PriceKind kind)
{
    return kind == PriceKind::Log ? data::names::logPriceKind : data::names::sawnPriceKind;
}

PriceTable::PriceTable(QSqlDatabase db) : m_db(std::move(db)) {}

// 单价表 has no key column: SQLite's rowid (PostgreSQL's ctid) names a row.
QString PriceTable::keyColumn() const
{
    return m_db.driverName() == QLatin1String("QPSQL") ? QStringLiteral("CAST(ctid AS TEXT)")
                                                       : QStringLiteral("rowid");
}

QString PriceTable::keyMatch() const
{
    return m_db.driverName() == QLatin1String("QPSQL") ? QStringLiteral("ctid = CAST(:key AS TID)")
                                                       : QStringLiteral("rowid = :key");
}

QString PriceTable::list(PriceKind kind, QList<PriceEntry> *entries) const
{
    entries->clear();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    QString error;
    if (!data::prepare(query, listStatement.arg(keyColumn()), &error))
        return error;
    query.bindValue(QStringLiteral(":kind"), kindText(kind));
    if (!data::exec(query, &error))
        return error;
    return readEntries(query, entries);
}

PriceOutcome PriceTable::add(PriceKind kind, const PriceTexts &texts)
{
    using data::NumberColumn;
    const bool sawn = kind == PriceKind::Sawn;
    QString error;

    QSqlQuery check(m_db);
    check.setForwardOnly(true);
    if (!data::prepare(check, (sawn ? sawnDuplicateStatement : logDuplicateStatement).arg(keyColumn()),
                       &error))
        return failed(error);
    check.bindValue(QStringLiteral(":kind"), kindText(kind));
    std::optional<PriceOutcome> bad =
        sawn ? bindNumbers(check, {{PriceField::Length, ":len", &texts.length, true, NumberColumn::Real},
                                   {PriceField::Width, ":width", &texts.width, true, NumberColumn::Real},
                                   {PriceField::Height, ":height", &texts.height, true, NumberColumn::Real}})
             : bindNumbers(check, {{PriceField::Length, ":len", &texts.length, true, NumberColumn::Real},
                                   {PriceField::Width, ":width", &texts.width, true, NumberColumn::Real}});
    if (bad)
        return *bad;

    QSqlQuery insert(m_db);
    if (!data::prepare(insert, insertStatement, &error))
        return failed(error);
    insert.bindValue(QStringLiteral(":kind"), kindText(kind));
    const QString noHeight;
    bad = bindNumbers(insert, {{PriceField::Length, ":len", &texts.length, true, NumberColumn::Real},
                               {PriceField::Width, ":width", &texts.width, true, NumberColumn::Real},
                               {PriceField::Height, ":height", sawn ? &texts.height : &noHeight, sawn,
                                NumberColumn::Real},
                               {PriceField::Price, ":price", &texts.price, true, NumberColumn::Currency}});
    if (bad)
        return *bad;

    // The check and the insert in one transaction: the insert is refused
    // with the rest when the database file went.
    data::Transaction transaction(m_db);
    if (!transaction.isActive())
        return failed(transaction.errorText());
    if (!data::exec(check, &error))
        return failed(error);
    PriceOutcome outcome = withStatus(Status::Duplicate);
    readEntries(check, &outcome.duplicates);
    check.finish();
    if (!outcome.duplicates.isEmpty())
        return outcome;

    if (!data::exec(insert, &error))
        return failed(error);
    return committed(transaction, insert.numRowsAffected());
}

PriceOutcome PriceTable::modify(const QVariant &key, PriceKind kind, const PriceTexts &texts)
{
    using data::NumberColumn;
    QSqlQuery update(m_db);
    QString error;
    if (!data::prepare(update, updateStatement.arg(keyMatch()), &error))
        return failed(error);
    const auto bad = bindNumbers(
        update, {{PriceField::Length, ":len", &texts.length, true, NumberColumn::Real},
                 {PriceField::Width, ":width", &texts.width, true, NumberColumn::Real},
                 {PriceField::Price, ":price", &texts.price, true, NumberColumn::Currency},
                 {PriceField::Height, ":height", &texts.height, kind == PriceKind::Sawn,
                  NumberColumn::Real}});
    if (bad)
        return *bad;
    update.bindValue(QStringLiteral(":key"), key);
    data::Transaction transaction(m_db);
    if (!transaction.isActive())
        return failed(transaction.errorText());
    if (!data::exec(update, &error))
        return failed(error);
    return committed(transaction, update.numRowsAffected());
}

PriceOutcome PriceTable::remove(const QVariant &key)
{
    QSqlQuery query(m_db);
    QString error;
    if (!data::prepare(query, deleteStatement.arg(keyMatch()), &error))
        return failed(error);
    query.bindValue(QStringLiteral(":key"), key);
    data::Transaction transaction(m_db);
    if (!transaction.isActive())
        return failed(transaction.errorText());
    if (!data::exec(query, &error))
        return failed(error);
    return committed(transaction, query.numRowsAffected());
}

} // namespace tesvane::settings
