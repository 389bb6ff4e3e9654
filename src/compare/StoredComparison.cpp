#include "StoredComparison.h"

#include "data/Names.h"
#include "data/PackingRowTable.h"
#include "report/StoredSheet.h"

#include <map>
#include <tuple>

namespace tesvane::compare {

using rules::scales::Scale;

std::optional<QList<const Scale *>> scalesNamed(const QStringList &names, QString *error)
{
    QList<const Scale *> scales;
    for (const QString &name : names) {
        const Scale *scale = rules::scales::findScale(name.trimmed());
        if (!scale) {
            QStringList known;
            for (const Scale *each : rules::scales::allScales())
                known << each->info().name;
            *error = QStringLiteral("未知的尺规“%1”（可用：%2）")
                         .arg(name, known.join(QLatin1Char(',')));
            return std::nullopt;
        }
        if (scales.contains(scale)) {
            *error = QStringLiteral("尺规“%1”重复").arg(name);
            return std::nullopt;
        }
        scales.append(scale);
    }
    return scales;
}

std::optional<GivenLogs> givenLogsOf(const data::PackingRow &row)
{
    const auto lengthUnit = rules::sizeUnitFromCode(row.givenLengthUnit);
    const auto diameterUnit = rules::sizeUnitFromCode(row.givenDiameterUnit);
    if (!lengthUnit || !diameterUnit || row.givenLength.isNull() || row.givenDiameter.isNull())
        return std::nullopt;
    return GivenLogs{{row.givenLength.toDouble(), *lengthUnit},
                     {row.givenDiameter.toDouble(), *diameterUnit},
                     row.pieces};
}

std::optional<ScaleComparison> loadComparison(const QSqlDatabase &db, const QString &orderNumber,
                                              const QList<const Scale *> &scales,
                                              LoadFailure *failure, QString *error)
{
    bool notFound = false;
    QString readError;
    const auto sheet = report::loadStoredSheet(db, orderNumber, &notFound, &readError);
    if (!sheet) {
        *failure = notFound ? LoadFailure::NotFound : LoadFailure::Database;
        *error = notFound ? QStringLiteral("没有编号为“%1”的订单").arg(orderNumber) : readError;
        return std::nullopt;
    }
    if (sheet->orderKind == data::names::sawnOrder) {
        *failure = LoadFailure::SawnOrder;
        *error = QStringLiteral("订单“%1”是锯材订单，材积对照只用于原木订单").arg(orderNumber);
        return std::nullopt;
    }
    QList<data::DeclaredLine> declared;
    readError = data::PackingRowTable(db).declaredByLine(orderNumber, &declared);
    if (!readError.isEmpty()) {
        *failure = LoadFailure::Database;
        *error = readError;
        return std::nullopt;
    }
    // The packing rows as the supplier measured them, by the tally line
    // (species and check size) they went into.
    QList<data::PackingRow> rows;
    readError = data::PackingRowTable(db).readOrder(orderNumber, &rows);
    if (!readError.isEmpty()) {
        *failure = LoadFailure::Database;
        *error = readError;
        return std::nullopt;
    }
    using LineKey = std::tuple<QString, double, double>;
    std::map<LineKey, QList<GivenLogs>> givenOf;
    for (const data::PackingRow &row : std::as_const(rows)) {
        const LineKey key{row.species, row.length, double(row.diameter)};
        // Rows stored before sizes were kept as given have only the check
        // sizes: the line is then measured on those.
        givenOf[key].append(givenLogsOf(row).value_or(
            GivenLogs{{row.length, rules::SizeUnit::Metre},
                      {double(row.diameter), rules::SizeUnit::Centimetre},
                      row.pieces}));
    }
    // A tally line holds the packing rows of its species and size; their
    // declared sum and given sizes go to the first line of that size only,
    // so a line of the same size added in the editor later does not count
    // them twice.
    std::map<LineKey, qsizetype> unclaimed;
    for (qsizetype i = 0; i < declared.size(); ++i) {
        const data::DeclaredLine &declaredRows = declared.at(i);
        unclaimed.emplace(LineKey(declaredRows.species, declaredRows.length, double(declaredRows.diameter)), i);
    }
    QList<CompareLine> lines;
    lines.reserve(sheet->lines.size());
    for (const report::SheetLine &line : sheet->lines) {
        CompareLine compared{line.length, line.diameter, line.pieces, line.volume, std::nullopt, {}};
        const LineKey key(line.species, line.length.toDouble(), line.diameter.toDouble());
        const auto found = unclaimed.find(key);
        if (found != unclaimed.end()) {
            compared.declared = rules::Fixed4::fromNumber(declared.at(found->second).declared);
            unclaimed.erase(found);
        }
        const auto given = givenOf.find(key);
        if (given != givenOf.end()) {
            compared.given = given->second;
            givenOf.erase(given);
        }
        lines.append(compared);
    }
    QString supplierScale;
    std::optional<rules::scales::VolumeUnit> declaredUnit;
    for (const data::DeclaredLine &declaredRows : std::as_const(declared)) {
        if (supplierScale.isEmpty() && !declaredRows.supplierScale.isEmpty())
            supplierScale = declaredRows.supplierScale;
        if (!declaredUnit)
            declaredUnit = rules::scales::unitFromCode(declaredRows.declaredUnit);
    }
    if (supplierScale.isEmpty()) {
        for (const data::PackingRow &row : std::as_const(rows)) {
            if (!row.supplierScale.isEmpty()) {
                supplierScale = row.supplierScale;
                break;
            }
        }
    }
    ScaleComparison comparison = compareLines(lines, scales, supplierScale, declaredUnit);
    comparison.orderNumber = orderNumber;
    comparison.customer = sheet->customer;
    comparison.date = sheet->date;
    comparison.company = sheet->company;
    *failure = LoadFailure::None;
    return comparison;
}

} // namespace tesvane::compare
