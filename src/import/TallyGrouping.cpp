#include "TallyGrouping.h"

#include "editor/LineCompute.h"
#include "rules/NumberText.h"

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

std::optional<double> TallyGrouping::gainPercent() const
{
    if (!hasDeclared || declared <= 0)
        return std::nullopt;
    return (sums.volume.toDouble() - declared) / declared * 100;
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
        const auto line = outcome.ok() ? editor::lineFromTexts({}, outcome.texts, &error)
                                       : std::nullopt;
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
        result.lines.append(outcome.texts);
        result.rowsOfLine.append(group.rows);
        data::addLine(&result.sums, line->pieces, line->volume, line->value);
    }
    return result;
}

} // namespace tesvane::import
