#pragma once

#include "StatsTable.h"

#include <QDateTime>
#include <QString>

namespace tesvane::stats {

// The table as an .xlsx workbook: a heading (统计表 and the conditions:
// period and filters), the titles, then one row per group (and subtotal)
// and the total, figures as numbers with their decimals, 材积 and 价值
// with thousands separators. The file appears only when written
// completely. False and a message in *error otherwise.
bool writeStatsXlsx(const StatsTable &table, const QString &conditions, const QString &path,
                    QString *error);

// The table as a PDF through the banded report: a title, the conditions
// (period and filters), the ruled table with the total last (材积 and 价值
// with thousands separators), and
// "第 N 页 共 M 页" on every page.
bool writeStatsPdf(const StatsTable &table, const QString &conditions, const QString &path,
                   QString *error, const QDateTime &preparedAt = QDateTime::currentDateTime());

} // namespace tesvane::stats
