#include "OrderDeletion.h"

#include "data/CheckTable.h"
#include "data/LineTable.h"
#include "data/OrderTable.h"
#include "data/PackingRowTable.h"
#include "data/Sql.h"

namespace tesvane::app {

QString deleteOrder(const QSqlDatabase &db, const QString &orderNumber)
{
    // Lines, imported packing rows and checks first, then the header, in one
    // transaction: a failure keeps the order whole instead of leaving a
    // header without its lines.
    data::Transaction transaction(db);
    if (!transaction.isActive())
        return transaction.errorText();
    QString error;
    if (!data::LineTable(db).removeOrder(orderNumber, &error)
        || !data::PackingRowTable(db).removeOrder(orderNumber, &error)
        || !data::CheckTable(db).removeOrder(orderNumber, &error)
        || !data::OrderTable(db).remove(orderNumber, &error))
        return error;
    if (!transaction.commit())
        return transaction.errorText();
    return {};
}

} // namespace tesvane::app
