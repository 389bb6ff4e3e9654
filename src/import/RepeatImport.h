#pragma once

#include "PackingList.h"

#include <QSqlDatabase>
#include <QString>

namespace tesvane::import {

// The order an earlier import stored these same rows as (each row's sheet
// row, bundle, size as the tally holds it, pieces and declared volume, in
// the same order), so the same list is not imported twice unasked. The
// species are left out of the comparison: a name given to the file's
// species changes them, not the list. Empty *orderNumber when there is none;
// returns an error text when the stored rows cannot be read.
QString findEarlierImport(QSqlDatabase db, const QList<ImportedRow> &rows, QString *orderNumber);

// The question the window asks, and a save's refusal.
QString earlierImportQuestion(const QString &orderNumber);
QString earlierImportRefusal(const QString &orderNumber);

} // namespace tesvane::import
