#include "RepeatImport.h"

#include "TallyGrouping.h"
#include "data/PackingRowTable.h"

namespace tesvane::import {

namespace {

bool sameRow(const ImportedRow &row, const data::PackingRow &stored)
{
    const bool sameDeclared = stored.declared.isNull()
                                  ? !row.declared.has_value()
                                  : row.declared.has_value()
                                        && *row.declared == stored.declared.toDouble();
    // The length as it was written: through the tally line's text.
    return row.sheetRow == stored.rowNumber && row.bundle == stored.bundle
           && lengthText(row.length).toDouble() == stored.length
           && row.diameter == stored.diameter && row.pieces == stored.pieces && sameDeclared;
}

} // namespace

QString findEarlierImport(QSqlDatabase db, const QList<ImportedRow> &rows, QString *orderNumber)
{
    orderNumber->clear();
    if (rows.isEmpty())
        return {};
    const data::PackingRowTable table(db);
    QStringList candidates;
    QString error = table.ordersImportedWithRows(int(rows.size()), &candidates);
    if (!error.isEmpty())
        return error;
    QList<data::PackingRow> stored;
    for (const QString &candidate : std::as_const(candidates)) {
        error = table.readOrder(candidate, &stored);
        if (!error.isEmpty())
            return error;
        if (stored.size() != rows.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < rows.size() && same; ++i)
            same = sameRow(rows.at(i), stored.at(i));
        if (same) {
            *orderNumber = candidate;
            return {};
        }
    }
    return {};
}

QString earlierImportRefusal(const QString &orderNumber)
{
    return QStringLiteral("该码单已导入为订单 %1。").arg(orderNumber);
}

QString earlierImportQuestion(const QString &orderNumber)
{
    return QStringLiteral("该码单已导入为订单 %1，仍要导入吗？").arg(orderNumber);
}

} // namespace tesvane::import
