#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace tesvane::data {

// One numbered change of the database's layout. apply runs inside the
// step's own transaction, which also stores the new version number; it
// returns an empty text, or why the step cannot be made (the transaction is
// then rolled back and the database stays as it was).
struct SchemaStep
{
    int version;
    QString (*apply)(QSqlDatabase db);
};

// Every step in version order. A new layout change is a new step at the end.
const QList<SchemaStep> &schemaSteps();

} // namespace tesvane::data
