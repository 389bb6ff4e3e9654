#pragma once

#include "TallySheet.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace tesvane::report {

// The texts of the system record the sheet prints; empty when the record
// is missing.
struct SystemTexts
{
    QString title;
    QString company;
};

// Reads the system record (编号 = 1). False and the engine's message in
// *error when the query fails; a missing record gives empty texts.
bool readSystemTexts(const QSqlDatabase &db, SystemTexts *texts, QString *error);

// The stored lines of one order, found by a bound order number, in the
// order they were stored (ID). False and the engine's message on failure.
bool readStoredLines(const QSqlDatabase &db, const QString &orderNumber, QList<SheetLine> *lines,
                     QString *error);

// Sums of lines as the editor's footers show them: whole pieces, volume and
// value in their general text, added exactly in ten-thousandths.
void setTotalsFromLines(TallySheet *sheet);

// The tally sheet of a stored order: header from 码单表, lines from 详单表
// (ID order), title and company from the system record, totals from the
// stored lines. No value and *notFound set when the database holds neither
// a header nor lines for the number; no value and a message in *error when
// a query fails.
std::optional<TallySheet> loadStoredSheet(const QSqlDatabase &db, const QString &orderNumber,
                                          bool *notFound, QString *error);

} // namespace tesvane::report
