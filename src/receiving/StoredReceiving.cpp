#include "StoredReceiving.h"

#include "data/CheckTable.h"
#include "data/Names.h"
#include "data/OrderTable.h"
#include "data/PackingRowTable.h"
#include "data/SystemTable.h"
#include "compare/StoredComparison.h"
#include "compare/SupplierScale.h"

#include <QSqlRecord>

namespace tesvane::receiving {

namespace {

// A row's declared figure in `unit`; none when it has none, or when it was
// declared in a unit that cannot be turned into `unit`.
std::optional<double> declaredInUnit(const data::PackingRow &row, rules::scales::VolumeUnit unit)
{
    using rules::scales::VolumeUnit;
    if (row.declared.isNull())
        return std::nullopt;
    const double value = row.declared.toDouble();
    const auto given = row.declaredUnit.isEmpty() ? std::optional<VolumeUnit>(unit)
                                                  : rules::scales::unitFromCode(row.declaredUnit);
    if (!given)
        return std::nullopt;
    if (*given == unit)
        return value;
    if (*given == VolumeUnit::BoardFoot && unit == VolumeUnit::TenBoardFeet)
        return value / 10;
    if (*given == VolumeUnit::TenBoardFeet && unit == VolumeUnit::BoardFoot)
        return value * 10;
    return std::nullopt;
}

} // namespace

QString loadDeclaredList(const QSqlDatabase &db, const QString &orderNumber, DeclaredList *list)
{
    *list = DeclaredList{};
    list->orderNumber = orderNumber;
    QList<data::PackingRow> rows;
    const QString error = data::PackingRowTable(db).readOrder(orderNumber, &rows);
    if (!error.isEmpty())
        return error;
    for (const data::PackingRow &row : std::as_const(rows)) {
        if (list->scaleName.isEmpty())
            list->scaleName = row.supplierScale.trimmed();
    }
    list->scale = compare::supplierScaleOf(list->scaleName);
    // The check is in the scale's own unit; a figure declared in another
    // is converted only between board feet and tens of them, never across.
    if (list->scale)
        list->unit = list->scale->info().unit;
    list->rows.reserve(rows.size());
    for (const data::PackingRow &row : std::as_const(rows)) {
        std::optional<rules::Fixed4> declared;
        if (const auto volume = declaredInUnit(row, list->unit);
            volume && rules::Fixed4::representable(*volume))
            declared = rules::Fixed4::fromNumber(*volume);
        list->rows.append({row.rowNumber, row.bundle.trimmed(), row.species, row.length,
                           row.diameter, row.pieces, declared, compare::givenLogsOf(row)});
    }
    return {};
}

namespace {

struct Header
{
    bool found = false;
    QString kind;
    QString customer;
    QString date;
};

QString readHeader(const QSqlDatabase &db, const QString &number, Header *header)
{
    QSqlRecord record;
    const QString error = data::OrderTable(db).readRecord(number, &record, &header->found);
    if (error.isEmpty() && header->found) {
        header->kind = record.value(data::names::orderKind).toString();
        header->customer = record.value(data::names::customer).toString();
        header->date = record.value(data::names::orderDate).toString();
    }
    return error;
}

} // namespace

std::optional<ReceivingCheck> loadReceivingCheck(const QSqlDatabase &db, const QString &packingOrder,
                                                 const std::optional<QStringList> &tallies,
                                                 LoadFailure *failure, QString *error)
{
    auto fail = [&](LoadFailure why, const QString &message) -> std::optional<ReceivingCheck> {
        *failure = why;
        *error = message;
        return std::nullopt;
    };
    Header header;
    QString readError = readHeader(db, packingOrder, &header);
    if (!readError.isEmpty())
        return fail(LoadFailure::Database, readError);
    DeclaredList list;
    readError = loadDeclaredList(db, packingOrder, &list);
    if (!readError.isEmpty())
        return fail(LoadFailure::Database, readError);
    if (list.rows.isEmpty()) {
        if (!header.found)
            return fail(LoadFailure::NotFound,
                        QStringLiteral("没有编号为“%1”的订单").arg(packingOrder));
        return fail(LoadFailure::NoDeclaredRows,
                    QStringLiteral("订单“%1”不是由来货码单导入的，没有来货码单可核对")
                        .arg(packingOrder));
    }

    QStringList received;
    if (tallies) {
        received = *tallies;
    } else {
        readError = data::CheckTable(db).tallies(packingOrder, &received);
        if (!readError.isEmpty())
            return fail(LoadFailure::Database, readError);
    }
    received.removeDuplicates();
    for (const QString &tally : std::as_const(received)) {
        Header tallyHeader;
        readError = readHeader(db, tally, &tallyHeader);
        if (!readError.isEmpty())
            return fail(LoadFailure::Database, readError);
        if (!tallyHeader.found)
            return fail(LoadFailure::NotFound, QStringLiteral("没有编号为“%1”的订单").arg(tally));
        if (tallyHeader.kind == data::names::sawnOrder)
            return fail(LoadFailure::NotALogTally,
                        QStringLiteral("订单“%1”是锯材订单，不能核对原木来货码单").arg(tally));
    }
    QList<data::ReceivedLine> lines;
    readError = data::CheckTable(db).receivedLines(received, &lines);
    if (!readError.isEmpty())
        return fail(LoadFailure::Database, readError);

    data::SystemRow system;
    readError = data::SystemTable(db).read(&system);
    if (!readError.isEmpty())
        return fail(LoadFailure::Database, readError);

    ReceivingCheck check = checkReceiving(std::move(list), std::move(lines));
    check.customer = header.customer;
    check.date = header.date;
    check.company = system.companyName;
    check.tallies = received;
    *failure = LoadFailure::None;
    return check;
}

QString packingOrderFor(const QSqlDatabase &db, const QString &orderNumber, QString *packingOrder)
{
    data::PackingImport import;
    bool imported = false;
    const QString error = data::PackingRowTable(db).readImport(orderNumber, &import, &imported);
    if (!error.isEmpty())
        return error;
    if (imported) {
        *packingOrder = orderNumber;
        return {};
    }
    return data::CheckTable(db).checkedBy(orderNumber, packingOrder);
}

} // namespace tesvane::receiving
