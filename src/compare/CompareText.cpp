#include "CompareText.h"

#include "rules/SizeUnits.h"

#include <QStringList>

namespace tesvane::compare {

namespace {

const QString refusedMark = QStringLiteral("-");

QString row(const QStringList &fields)
{
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

} // namespace

QString storedNumberText(const QVariant &value)
{
    if (value.isNull())
        return {};
    bool ok = false;
    const double x = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        return value.toString().trimmed();
    return QString::number(x, 'g', 15);
}

QString comparisonText(const ScaleComparison &comparison)
{
    QStringList heading{QStringLiteral("length"), QStringLiteral("diameter"),
                        QStringLiteral("pieces")};
    // Every figure's unit, so that nobody reads board feet as m³.
    QStringList units{QStringLiteral("unit"), QStringLiteral("m"), QStringLiteral("cm"), QString()};
    for (const CompareColumn &column : comparison.columns) {
        heading << column.name;
        units << rules::scales::unitCode(column.unit);
    }
    QString text = row(heading) + row(units);

    for (qsizetype i = 0; i < comparison.lines.size(); ++i) {
        const CompareLine &line = comparison.lines.at(i);
        QStringList fields{storedNumberText(line.length), storedNumberText(line.diameter),
                           storedNumberText(line.pieces)};
        for (const CompareColumn &column : comparison.columns) {
            const CompareCell &cell = column.cells.at(i);
            // An empty stored volume stays empty; a refused size is marked.
            if (cell.measured)
                fields << cell.text();
            else
                fields << (column.source == ColumnSource::StoredGb ? QString() : refusedMark);
        }
        text += row(fields);
    }

    QStringList totals{QStringLiteral("total"), QString(), QString::number(comparison.totalPieces)};
    QStringList ratios{QStringLiteral("gb-ratio"), QString(), QString()};
    for (const CompareColumn &column : comparison.columns) {
        totals << (column.measuredLines > 0 ? column.totalText() : refusedMark);
        const auto ratio = column.gbRatio();
        ratios << (ratio ? QString::number(*ratio, 'f', 4) : refusedMark);
    }
    text += row(totals);
    text += row(ratios);
    return text;
}

QString givenSizeText(const CompareLine &line)
{
    if (line.length.isNull() || line.diameter.isNull())
        return {};
    rules::GivenSizeList sizes;
    for (const GivenLogs &logs : line.given) {
        if (rules::differsFromCheckSize(logs.length, logs.diameter, line.length.toDouble(),
                                        line.diameter.toDouble()))
            sizes.add(logs.length, logs.diameter);
    }
    return sizes.text();
}

} // namespace tesvane::compare
