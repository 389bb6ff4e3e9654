#include "StatsText.h"

#include <QStringList>

namespace tesvane::stats {

namespace {

QString cell(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

QStringList figureCells(const Figures &figures)
{
    return {QString::number(figures.orders), QString::number(figures.pieces),
            volumeText(figures.volume), valueText(figures.value)};
}

QString line(const QStringList &cells)
{
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

} // namespace

QString volumeText(rules::Fixed4 volume)
{
    return volume.fixedText(4);
}

QString valueText(rules::Fixed4 value)
{
    return value.fixedText(2);
}

QString tabSeparated(const StatsResult &result, const QList<GroupField> &groups)
{
    QStringList header;
    for (GroupField field : groups)
        header << commandName(field);
    header << QStringLiteral("orders") << QStringLiteral("pieces") << QStringLiteral("volume")
           << QStringLiteral("value");
    QString text = line(header);
    for (const GroupRow &row : result.rows) {
        QStringList cells;
        for (const QString &value : row.values)
            cells << cell(value);
        text += line(cells + figureCells(row.figures));
    }
    QStringList total{QStringLiteral("total")};
    for (qsizetype i = 1; i < groups.size(); ++i)
        total << QString();
    text += line(total + figureCells(result.total));
    return text;
}

} // namespace tesvane::stats
