#include "TallyGrouping.h"

#include "editor/LineCompute.h"
#include "rules/Gain.h"
#include "rules/NumberText.h"
#include "rules/scales/ScaleInput.h"

#include <QHash>
#include <map>
#include <tuple>

namespace tesvane::import {

namespace {

struct Group
{
    qint64 pieces = 0;
    QList<int> rows;
};

} // namespace

QString lengthText(double length)
{
    return rules::generalText(length);
}

QString TallyGrouping::problemText() const
{
    return listedProblemLines(problems, problemCount).join(u'\n');
}

std::optional<DeclaredCheck> checkDeclared(const TallyGrouping &grouping,
                                           const QList<ImportedRow> &rows,
                                           std::optional<rules::scales::VolumeUnit> declaredUnit,
                                           const QString &supplierScale)
{
    using rules::scales::VolumeUnit;
    if (!grouping.hasDeclared)
        return std::nullopt;
    DeclaredCheck check;
    check.unit = declaredUnit.value_or(rules::scales::declaredUnitOf(supplierScale));
    check.declared = grouping.declared;
    const rules::scales::Scale *scale = rules::scales::findSupplierScale(supplierScale);
    if (scale && scale->info().unit == check.unit && check.unit != VolumeUnit::CubicMetre) {
        // The supplier's own scale on the sizes as the supplier gave them,
        // over the rows that declare a volume.
        rules::Fixed4 ours;
        double declared = 0;
        for (const ImportedRow &row : rows) {
            if (!row.declared)
                continue;
            const auto piece = rules::scales::volumeOf(*scale, row.givenLength, row.givenDiameter);
            if (!piece.ok) {
                ++check.refusedRows;
                continue;
            }
            ours += piece.volume.times(row.pieces);
            declared += *row.declared;
        }
        check.oursTitle = scale->info().title;
        check.ours = ours.toDouble();
        check.gain = rules::gainPercent(ours.toDouble(), declared);
    } else if (check.unit == VolumeUnit::CubicMetre) {
        check.oursTitle = QStringLiteral("国标");
        check.ours = grouping.sums.volume.toDouble();
        check.gain = rules::gainPercent(*check.ours, check.declared);
    }
    return check;
}

TallyGrouping groupRows(const QList<ImportedRow> &rows, const QString &defaultSpecies,
                        const PriceOf &priceOf)
{
    TallyGrouping result;
    result.rowCount = rows.size();
    // The header's species first: rows without one take it.
    result.species = defaultSpecies;
    if (result.species.isEmpty()) {
        QHash<QString, qint64> piecesOf;
        QStringList seen;
        for (const ImportedRow &row : rows) {
            if (row.species.isEmpty())
                continue;
            if (!piecesOf.contains(row.species))
                seen << row.species;
            piecesOf[row.species] += row.pieces;
        }
        qint64 most = 0;
        for (const QString &species : seen) {
            if (piecesOf.value(species) > most) {
                most = piecesOf.value(species);
                result.species = species;
            }
        }
    }
    QHash<QString, int> speciesOrder;
    // Key: species in order of appearance, length, diameter.
    std::map<std::tuple<int, double, int>, Group> groups;
    for (int i = 0; i < rows.size(); ++i) {
        const ImportedRow &row = rows.at(i);
        const QString species = row.species.isEmpty() ? result.species : row.species;
        const int order = speciesOrder.value(species, int(speciesOrder.size()));
        speciesOrder.insert(species, order);
        Group &group = groups[{order, row.length, row.diameter}];
        group.pieces += row.pieces;
        group.rows.append(i);
        if (row.declared) {
            result.declared += *row.declared;
            result.hasDeclared = true;
        }
    }
    QStringList speciesByOrder(speciesOrder.size());
    for (auto it = speciesOrder.cbegin(); it != speciesOrder.cend(); ++it)
        speciesByOrder[it.value()] = it.key();

    for (const auto &[key, group] : groups) {
        const auto &[order, length, diameter] = key;
        editor::LineInput input;
        input.species = speciesByOrder.at(order);
        input.length = lengthText(length);
        input.width = QString::number(diameter);
        input.count = QString::number(group.pieces);
        QString error;
        const auto price = priceOf(input.length, input.width, &error);
        if (!price) {
            result.error = error;
            return result;
        }
        input.price = *price;
        const editor::LineOutcome outcome = editor::computedLine(input, false);
        auto line = outcome.ok() ? editor::lineFromTexts({}, outcome.texts, &error) : std::nullopt;
        if (!line) {
            for (const int index : group.rows) {
                if (++result.problemCount <= listedProblems)
                    result.problems << QStringLiteral("第 %1 行：长度 %2 米、径级 %3 厘米无法计算材积：%4")
                                           .arg(rows.at(index).sheetRow)
                                           .arg(input.length, input.width,
                                                outcome.ok() ? error : outcome.error);
            }
            continue;
        }
        // The sizes go to the line as the numbers they are, never through
        // their text; only the rule's results come from its texts.
        line->length = length;
        line->diameter = qlonglong(diameter);
        line->pieces = group.pieces;
        rules::GivenSizeList given;
        for (const int index : group.rows) {
            const ImportedRow &row = rows.at(index);
            if (row.classed())
                given.add(row.givenLength, row.givenDiameter);
        }
        line->givenSize = given.text();
        data::addLine(&result.sums, line->pieces, line->volume, line->value);
        result.lines.append(*line);
        result.rowsOfLine.append(group.rows);
    }
    return result;
}

} // namespace tesvane::import
