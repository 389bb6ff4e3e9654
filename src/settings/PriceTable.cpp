#include "PriceTable.h"

#include "data/Names.h"
#include "data/Sql.h"
#include "rules/NumberReading.h"

#include <functional>

namespace tesvane::settings {

namespace {

using Status = PriceOutcome::Status;

// A typed text, where its value goes and whether it may be empty.
struct NumberText
{
    PriceField field;
    const QString *text;
    bool required;
    data::NumberColumn column;
    QVariant *value;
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
PriceOutcome committed(data::Transaction &transaction, int rowsWritten, const QString &error)
{
    if (rowsWritten < 0)
        return failed(error);
    if (rowsWritten < 1)
        return withStatus(Status::NotWritten);
    if (!transaction.commit())
        return failed(transaction.errorText());
    return withStatus(Status::Done);
}

// A write of its own transaction; write gives the rows written.
PriceOutcome writeAlone(const QSqlDatabase &db, const std::function<int(QString *error)> &write)
{
    data::Transaction transaction(db);
    if (!transaction.isActive())
        return failed(transaction.errorText());
    QString error;
    const int written = write(&error);
    return committed(transaction, written, error);
}

// Reads every text into its value or refuses the first bad one.
std::optional<PriceOutcome> readNumbers(std::initializer_list<NumberText> texts)
{
    for (const NumberText &t : texts) {
        if (t.required && rules::trimBlanks(*t.text).isEmpty())
            return refused(t.field, QStringLiteral("不能为空。"));
        QString error;
        const auto value = data::columnValue(*t.text, t.column, &error);
        if (!value)
            return refused(t.field, error);
        *t.value = *value;
    }
    return std::nullopt;
}

PriceEntry entryOf(const data::PriceRow &row)
{
    return {row.key, row.kind, row.length, row.width, row.height, row.price};
}

QList<PriceEntry> entriesOf(const QList<data::PriceRow> &rows)
{
    QList<PriceEntry> entries;
    for (const data::PriceRow &row : rows)
        entries.append(entryOf(row));
    return entries;
}

} // namespace

QString kindText(PriceKind kind)
{
    return kind == PriceKind::Log ? data::names::logPriceKind : data::names::sawnPriceKind;
}

PriceTable::PriceTable(QSqlDatabase db) : m_table(std::move(db)) {}

QString PriceTable::list(PriceKind kind, QList<PriceEntry> *entries) const
{
    entries->clear();
    QList<data::PriceRow> rows;
    const QString error = m_table.list(kindText(kind), &rows);
    if (error.isEmpty())
        *entries = entriesOf(rows);
    return error;
}

PriceOutcome PriceTable::add(PriceKind kind, const PriceTexts &texts)
{
    using data::NumberColumn;
    const bool sawn = kind == PriceKind::Sawn;
    data::PriceRow row;
    row.kind = kindText(kind);
    // A log entry's height stays empty.
    const QString noHeight;
    const auto bad = readNumbers(
        {{PriceField::Length, &texts.length, true, NumberColumn::Real, &row.length},
         {PriceField::Width, &texts.width, true, NumberColumn::Real, &row.width},
         {PriceField::Height, sawn ? &texts.height : &noHeight, sawn, NumberColumn::Real, &row.height},
         {PriceField::Price, &texts.price, true, NumberColumn::Currency, &row.price}});
    if (bad)
        return *bad;

    // The check and the insert in one transaction: the insert is refused
    // with the rest when the database file went.
    data::Transaction transaction(m_table.database());
    if (!transaction.isActive())
        return failed(transaction.errorText());
    QList<data::PriceRow> same;
    QString error = m_table.findSized(row, sawn, &same);
    if (!error.isEmpty())
        return failed(error);
    if (!same.isEmpty()) {
        PriceOutcome outcome = withStatus(Status::Duplicate);
        outcome.duplicates = entriesOf(same);
        return outcome;
    }
    const int written = m_table.insert(row, &error);
    return committed(transaction, written, error);
}

PriceOutcome PriceTable::modify(const QVariant &key, PriceKind kind, const PriceTexts &texts)
{
    using data::NumberColumn;
    data::PriceRow row;
    row.key = key;
    const auto bad = readNumbers(
        {{PriceField::Length, &texts.length, true, NumberColumn::Real, &row.length},
         {PriceField::Width, &texts.width, true, NumberColumn::Real, &row.width},
         {PriceField::Price, &texts.price, true, NumberColumn::Currency, &row.price},
         {PriceField::Height, &texts.height, kind == PriceKind::Sawn, NumberColumn::Real,
          &row.height}});
    if (bad)
        return *bad;
    return writeAlone(m_table.database(), [&](QString *error) { return m_table.update(row, error); });
}

PriceOutcome PriceTable::remove(const QVariant &key)
{
    return writeAlone(m_table.database(), [&](QString *error) { return m_table.remove(key, error); });
}

} // namespace tesvane::settings
