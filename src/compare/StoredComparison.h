#pragma once

#include "ScaleComparison.h"
#include "data/PackingRowTable.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace tesvane::compare {

// The scales of a list of names, in its order; none and the reason when a
// name is unknown or given twice.
std::optional<QList<const rules::scales::Scale *>> scalesNamed(const QStringList &names,
                                                                QString *error);

// A stored packing row's logs as the supplier measured them; none for rows
// stored before sizes were kept as given.
std::optional<GivenLogs> givenLogsOf(const data::PackingRow &row);

// Why a stored order could not be compared.
enum class LoadFailure {
    None,
    NotFound,  // neither a header nor lines carry the number
    SawnOrder, // sawn timber has no log volume to compare
    Database,  // a query failed
};

// The comparison of a stored order: header from 码单表, lines from 详单表
// in the order they were stored, company from the system record. No value,
// the failure and a message otherwise.
std::optional<ScaleComparison> loadComparison(const QSqlDatabase &db, const QString &orderNumber,
                                              const QList<const rules::scales::Scale *> &scales,
                                              LoadFailure *failure, QString *error);

} // namespace tesvane::compare
