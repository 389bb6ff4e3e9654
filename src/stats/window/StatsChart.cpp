#include "StatsChart.h"

#include "ui/Fonts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLineSeries>
#include <QValueAxis>

namespace tesvane::stats {

QString groupLabel(const GroupRow &row)
{
    QStringList parts;
    for (const QString &value : row.values)
        parts << (value.isEmpty() ? QStringLiteral("（空）") : value);
    return parts.join(QStringLiteral(" / "));
}

void fillChart(QChart *chart, const StatsResult &result, const QList<GroupField> &groups,
               ChartMeasure measure)
{
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    const QFont font = ui::yaheiFont(12);
    chart->setFont(font);
    chart->setTitleFont(ui::yaheiFont(14));
    chart->legend()->setFont(font);
    const QString measureName = measure == ChartMeasure::Volume ? QStringLiteral("材积 (m³)")
                                                                : QStringLiteral("价值 (元)");
    chart->setTitle(measureName);

    QStringList labels;
    QList<double> figures;
    for (const GroupRow &row : result.rows) {
        labels << groupLabel(row);
        figures << (measure == ChartMeasure::Volume ? row.figures.volume : row.figures.value).toDouble();
    }
    auto *categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setLabelsFont(font);
    // Long or many labels would be cut short side by side.
    qsizetype longest = 0;
    for (const QString &label : labels)
        longest = qMax(longest, label.size());
    if (longest > 6 || labels.size() > 8)
        categories->setLabelsAngle(-45);
    auto *values = new QValueAxis;
    values->setLabelsFont(font);
    values->setLabelFormat(measure == ChartMeasure::Volume ? QStringLiteral("%.4f")
                                                           : QStringLiteral("%.2f"));
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);

    const bool overTime = groups.size() == 1 && groups.first() == GroupField::Month;
    double top = 0;
    for (double figure : figures)
        top = qMax(top, figure);
    values->setRange(0, top > 0 ? top * 1.1 : 1);
    if (overTime) {
        auto *line = new QLineSeries;
        line->setName(measureName);
        for (qsizetype i = 0; i < figures.size(); ++i)
            line->append(double(i), figures[i]);
        line->setPointsVisible(true);
        chart->addSeries(line);
        line->attachAxis(categories);
        line->attachAxis(values);
    } else {
        auto *set = new QBarSet(measureName);
        for (double figure : figures)
            set->append(figure);
        auto *bars = new QBarSeries;
        bars->append(set);
        chart->addSeries(bars);
        bars->attachAxis(categories);
        bars->attachAxis(values);
    }
}

} // namespace tesvane::stats
