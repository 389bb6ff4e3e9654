#include "StoredSheet.h"

#include "data/LineSums.h"
#include "data/LineTable.h"
#include "data/Names.h"
#include "data/OrderTable.h"
#include "data/SystemTable.h"

#include <QSqlRecord>

namespace tesvane::report {

namespace {

// A stored empty value reads as null, so that it prints empty.
QVariant stored(const QVariant &value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return {};
    return value;
}

} // namespace

bool readSystemTexts(const QSqlDatabase &db, SystemTexts *texts, QString *error)
{
    data::SystemRow system;
    const QString readError = data::SystemTable(db).read(&system);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    texts->title = system.reportTitle;
    texts->company = system.companyName;
    return true;
}

bool readStoredLines(const QSqlDatabase &db, const QString &orderNumber, QList<SheetLine> *lines,
                     QString *error)
{
    QList<data::LineRow> rows;
    const QString readError = data::LineTable(db).readOrder(orderNumber, &rows);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    lines->clear();
    for (const data::LineRow &row : std::as_const(rows)) {
        lines->append({row.species, stored(row.length), stored(row.diameter), stored(row.height),
                       stored(row.pieces), stored(row.volume), stored(row.unitPrice),
                       stored(row.value)});
    }
    return true;
}

void setTotalsFromLines(TallySheet *sheet)
{
    data::LineSums sums;
    for (const SheetLine &line : std::as_const(sheet->lines))
        data::addLine(&sums, line.pieces, line.volume, line.value);
    sheet->totalPieces = sums.piecesText();
    sheet->totalVolume = sums.volumeText();
    sheet->totalValue = sums.valueText();
}

std::optional<TallySheet> loadStoredSheet(const QSqlDatabase &db, const QString &orderNumber,
                                          bool *notFound, QString *error)
{
    *notFound = false;
    TallySheet sheet;
    sheet.orderNumber = orderNumber;

    QSqlRecord header;
    bool hasHeader = false;
    const QString headerError = data::OrderTable(db).readRecord(orderNumber, &header, &hasHeader);
    if (!headerError.isEmpty()) {
        if (error)
            *error = headerError;
        return std::nullopt;
    }
    if (hasHeader) {
        namespace n = data::names;
        sheet.orderKind = header.value(n::orderKind).toString();
        sheet.customer = header.value(n::customer).toString();
        sheet.date = header.value(n::orderDate).toString();
        sheet.handler = header.value(n::handler).toString();
        sheet.species = header.value(n::species).toString();
    }

    if (!readStoredLines(db, orderNumber, &sheet.lines, error))
        return std::nullopt;
    if (!hasHeader && sheet.lines.isEmpty()) {
        *notFound = true;
        return std::nullopt;
    }

    SystemTexts system;
    if (!readSystemTexts(db, &system, error))
        return std::nullopt;
    sheet.title = system.title;
    sheet.company = system.company;
    setTotalsFromLines(&sheet);
    return sheet;
}

} // namespace tesvane::report
