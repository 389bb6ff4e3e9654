#pragma once

#include "report/GridPrint.h"

#include <QString>
#include <QStringList>

class QTableView;

namespace tesvane::report {

// The grid as it stands, visible columns only, with its footer texts, for
// the printed grid.
GridContent gridContent(const QTableView &grid, const QStringList &footer, const QString &title);

} // namespace tesvane::report
