#include "StatsChart.h"

#include "ui/Fonts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>
#include <cmath>

namespace tesvane::stats {

namespace {

// Month labels are "yyyy-MM": at most this many share the month line.
constexpr int mostMonthLabels = 12;

const QString monthFormat = QStringLiteral("yyyy-MM");

// Every month from the first to the last, with its figure (0 where no
// group has one).
QList<QPair<QString, double>> everyMonth(const QList<QPair<QString, double>> &months, QDate from,
                                         QDate to)
{
    QDate first = from;
    QDate last = to;
    if (!months.isEmpty()) {
        const QDate firstGiven = QDate::fromString(months.first().first, monthFormat);
        const QDate lastGiven = QDate::fromString(months.last().first, monthFormat);
        if (!first.isValid())
            first = firstGiven;
        if (!last.isValid())
            last = lastGiven;
    }
    if (!first.isValid() || !last.isValid() || first > last)
        return months;
    QHash<QString, double> figures;
    for (const auto &month : months)
        figures.insert(month.first, month.second);
    QList<QPair<QString, double>> all;
    for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1)) {
        const QString name = month.toString(monthFormat);
        all.append({name, figures.value(name, 0.0)});
    }
    return all;
}

// Round ticks from 0 up past the largest figure, and the decimals their
// step needs.
QValueAxis *valueAxis(double top, const QFont &font)
{
    auto *axis = new QValueAxis;
    axis->setLabelsFont(font);
    axis->setRange(0, top > 0 ? top : 1);
    axis->applyNiceNumbers();
    const double step = (axis->max() - axis->min()) / qMax(1, axis->tickCount() - 1);
    int decimals = 0;
    while (decimals < 4 && std::abs(step * std::pow(10.0, decimals)
                                    - std::round(step * std::pow(10.0, decimals))) > 1e-9)
        ++decimals;
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    return axis;
}

// Bar values show on the bars while the widest of them fits a bar.
void showBarLabelsWhenTheyFit(QChart *chart, QBarSeries *bars, const QStringList &texts,
                              const QFont &font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString &text : texts)
        widest = qMax(widest, metrics.horizontalAdvance(text));
    const qsizetype count = texts.size();
    auto update = [bars, widest, count](const QRectF &plotArea) {
        const double barWidth = count > 0 ? plotArea.width() / count * bars->barWidth() : 0;
        bars->setLabelsVisible(count > 0 && widest + 4 <= barWidth);
    };
    update(chart->plotArea());
    // The series goes with the next fill, and the connection with it.
    QObject::connect(chart, &QChart::plotAreaChanged, bars, update);
}

} // namespace

QString groupLabel(const GroupRow &row)
{
    QStringList parts;
    for (const QString &value : row.values)
        parts << (value.isEmpty() ? QStringLiteral("（空）") : value);
    return parts.join(QStringLiteral(" / "));
}

void fillChart(QChart *chart, const StatsResult &result, const QList<GroupField> &groups,
               ChartMeasure measure, QDate from, QDate to)
{
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    const QFont font = ui::yaheiFont(12);
    chart->setFont(font);
    chart->setTitleFont(ui::yaheiFont(14));
    chart->legend()->setFont(font);
    // Figures read with thousands separators: 12,345.67.
    chart->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    chart->setLocalizeNumbers(true);
    const QString measureName = measure == ChartMeasure::Volume ? QStringLiteral("材积 (m³)")
                                                                : QStringLiteral("价值 (元)");
    chart->setTitle(measureName);

    QList<QPair<QString, double>> groupsAndFigures;
    for (const GroupRow &row : result.rows) {
        groupsAndFigures.append(
            {groupLabel(row),
             (measure == ChartMeasure::Volume ? row.figures.volume : row.figures.value).toDouble()});
    }
    const bool overTime = groups.size() == 1 && groups.first() == GroupField::Month;
    if (overTime)
        groupsAndFigures = everyMonth(groupsAndFigures, from, to);
    double top = 0;
    for (const auto &group : std::as_const(groupsAndFigures))
        top = qMax(top, group.second);
    QValueAxis *values = valueAxis(top, font);
    const qsizetype count = groupsAndFigures.size();

    if (overTime) {
        // Every month has its point; labels go on every k-th month, k a
        // divisor of the year where it can be, so they stay whole.
        int step = 1;
        for (int candidate : {1, 2, 3, 4, 6, 12, 24, 60, 120}) {
            step = candidate;
            if ((count + candidate - 1) / candidate <= mostMonthLabels)
                break;
        }
        auto *months = new QCategoryAxis;
        months->setLabelsFont(font);
        months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        months->setRange(-0.5, qMax<qsizetype>(count, 1) - 0.5);
        for (qsizetype i = 0; i < count; i += step)
            months->append(groupsAndFigures[i].first, double(i));
        // Side by side "yyyy-MM" needs more room than a month has; upright
        // labels only need their line height. (Slanted ones are cut short
        // at the width of their place, like side-by-side ones.)
        if ((count + step - 1) / step > 4)
            months->setLabelsAngle(-90);
        chart->addAxis(months, Qt::AlignBottom);
        chart->addAxis(values, Qt::AlignLeft);
        auto *line = new QLineSeries;
        line->setName(measureName);
        for (qsizetype i = 0; i < count; ++i)
            line->append(double(i), groupsAndFigures[i].second);
        line->setPointsVisible(true);
        chart->addSeries(line);
        line->attachAxis(months);
        line->attachAxis(values);
        return;
    }

    QStringList labels;
    for (const auto &group : std::as_const(groupsAndFigures))
        labels << group.first;
    auto *categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setLabelsFont(font);
    // Long or many labels would be cut short side by side: upright they
    // need no more than their line height of a bar's place.
    qsizetype longest = 0;
    for (const QString &label : std::as_const(labels))
        longest = qMax(longest, label.size());
    if (longest > 6 || labels.size() > 8)
        categories->setLabelsAngle(-90);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);

    auto *set = new QBarSet(measureName);
    set->setLabelFont(font);
    QStringList barTexts;
    const QLocale locale = chart->locale();
    for (const auto &group : std::as_const(groupsAndFigures)) {
        set->append(group.second);
        barTexts << locale.toString(group.second, 'f', measure == ChartMeasure::Volume ? 4 : 2);
    }
    auto *bars = new QBarSeries;
    bars->append(set);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    bars->setLabelsPrecision(15);
    chart->addSeries(bars);
    bars->attachAxis(categories);
    bars->attachAxis(values);
    showBarLabelsWhenTheyFit(chart, bars, barTexts, font);
}

} // namespace tesvane::stats
