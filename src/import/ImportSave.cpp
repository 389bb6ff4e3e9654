#include "ImportSave.h"

#include "RepeatImport.h"
#include "data/Names.h"
#include "data/PackingRowTable.h"
#include "editor/EditorSettings.h"
#include "editor/LineSetModel.h"
#include "editor/OrderNumber.h"
#include "editor/PriceLookup.h"

#include <QFileInfo>

namespace tesvane::import {

std::optional<PriceOf> priceSource(QSqlDatabase db, const std::optional<QString> &price,
                                   QString *error)
{
    if (price) {
        const QString text = *price;
        return PriceOf([text](const QString &, const QString &, QString *) {
            return std::optional<QString>(text);
        });
    }
    editor::EditorSettings settings;
    *error = editor::readEditorSettings(db, &settings);
    if (!error->isEmpty())
        return std::nullopt;
    if (!settings.smartPriceMode())
        return PriceOf([](const QString &, const QString &, QString *) {
            return std::optional<QString>(QStringLiteral("0"));
        });
    return PriceOf([db](const QString &length, const QString &diameter,
                        QString *why) -> std::optional<QString> {
        const editor::LookupResult found = editor::PriceLookup(db).lookUp(
            editor::EditorMode::NewLog, {length, diameter, QString()});
        if (!found.error.isEmpty()) {
            *why = found.error;
            return std::nullopt;
        }
        return found.priceText.isEmpty() ? QStringLiteral("0") : found.priceText;
    });
}

editor::OrderWriter::FirstSaveWrite packingRowsWrite(
    QList<ImportedRow> rows, QString headerSpecies, QString supplierScale, QString filePath,
    int leftOut, std::optional<rules::scales::VolumeUnit> declaredUnit, SameListAgain again)
{
    const QString unitCode =
        rules::scales::unitCode(declaredUnit.value_or(rules::scales::declaredUnitOf(supplierScale)));
    return [rows = std::move(rows), headerSpecies = std::move(headerSpecies),
            supplierScale = std::move(supplierScale), file = QFileInfo(filePath).fileName(),
            leftOut, unitCode, again](QSqlDatabase db, const QString &number, QString *error) {
        if (again == SameListAgain::Refused) {
            // Writers take turns, so what is stored now stays so until this
            // save ends.
            QString earlier;
            *error = findEarlierImport(db, rows, &earlier);
            if (!error->isEmpty())
                return false;
            if (!earlier.isEmpty()) {
                *error = earlierImportRefusal(earlier);
                return false;
            }
        }
        data::PackingRowTable table(db);
        if (!table.insertImport({number, file, int(rows.size()), leftOut}, error))
            return false;
        data::PackingRow stored;
        stored.orderNumber = number;
        stored.supplierScale = supplierScale;
        for (const ImportedRow &row : rows) {
            stored.rowNumber = row.sheetRow;
            stored.bundle = row.bundle;
            stored.species = row.species.isEmpty() ? headerSpecies : row.species;
            // As the tally line holds it, so the rows sum up per line.
            stored.length = lengthText(row.length).toDouble();
            stored.diameter = row.diameter;
            stored.pieces = row.pieces;
            stored.givenLength = row.givenLength.value;
            stored.givenLengthUnit = rules::sizeUnitCode(row.givenLength.unit);
            stored.givenDiameter = row.givenDiameter.value;
            stored.givenDiameterUnit = rules::sizeUnitCode(row.givenDiameter.unit);
            stored.declared = row.declared ? QVariant(*row.declared) : QVariant();
            stored.declaredUnit = row.declared ? unitCode : QString();
            if (!table.insert(stored, error))
                return false;
        }
        return true;
    };
}

editor::SaveResult saveImportedOrder(QSqlDatabase db, const ImportHeader &header,
                                     const QString &filePath, const QList<ImportedRow> &rows,
                                     const TallyGrouping &grouping,
                                     std::optional<rules::scales::VolumeUnit> declaredUnit,
                                     SameListAgain again)
{
    editor::HeaderToWrite orderHeader;
    orderHeader.kind = data::names::logOrder;
    orderHeader.number = editor::makeOrderNumber(editor::logOrderPrefix);
    orderHeader.customer = header.customer;
    orderHeader.handler = header.handler;
    orderHeader.species = grouping.species;
    orderHeader.date = header.date;

    editor::LineSetModel lines;
    lines.startPending(orderHeader.number);
    for (const editor::TallyLine &line : grouping.lines) {
        const QString error = lines.appendLine(line);
        if (!error.isEmpty()) {
            editor::SaveResult failed;
            failed.error = error;
            return failed;
        }
    }
    return editor::OrderWriter(std::move(db))
        .saveNewOrder(orderHeader, lines,
                      packingRowsWrite(rows, grouping.species, header.supplierScale, filePath, 0,
                                       declaredUnit, again));
}

} // namespace tesvane::import
