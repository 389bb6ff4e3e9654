#pragma once

#include "LineSums.h"

#include <QSqlDatabase>
#include <QString>

namespace tesvane::editor {

// SQL aggregate terms that sum lines of 详单表 to the same values as the
// editor's footers: pieces, and volume and value in ten-thousandths
// (Fixed4 units). Where oddLines is not 0 some line holds a value the SQL
// sum may round differently; sum such lines one by one with addLine. The
// prefix qualifies the columns ("l." for a table alias, or empty). The
// terms are fixed texts: they carry no outside input.
struct ExactSumTerms
{
    QString oddLines;
    QString pieces;
    QString volumeUnits;
    QString valueUnits;
};
ExactSumTerms exactSumTerms(const QSqlDatabase &db, const QString &prefix);

// What one stored line adds to the footer sums: its 根, and its 材积 and
// 价值 rounded to four decimals (Fixed4::fromNumber) as the grid reads them.
void addLine(LineSums *sums, const QVariant &pieces, const QVariant &volume, const QVariant &value);
void subtractLine(LineSums *sums, const QVariant &pieces, const QVariant &volume,
                  const QVariant &value);

} // namespace tesvane::editor
