#pragma once

#include "ImportSave.h"
#include "PackingList.h"

#include <QSqlDatabase>
#include <QString>

namespace tesvane::import {

// Texts longer than the database's columns take, found before the save:
// a server refuses them only at the end, after everything else was written.

// Rows whose species (as it will be stored) or bundle is longer than the
// database takes become row problems. Nothing happens on SQLite, which
// keeps any text.
void refuseLongRowTexts(QSqlDatabase db, PackingList *list);

// The header's texts (customer, handler, the order's species) the database
// would refuse, said in one line each; empty when all fit.
QString longHeaderTexts(QSqlDatabase db, const ImportHeader &header, const QString &orderSpecies);

} // namespace tesvane::import
