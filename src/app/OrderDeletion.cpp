#include "OrderDeletion.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace tesvane::app {

namespace {
const QString deleteLinesSql = QStringLiteral("DELETE FROM [详单表] WHERE [订单编号] = :number");
const QString deleteHeaderSql = QStringLiteral("DELETE FROM [码单表] WHERE [检尺码单号] = :number");
} // namespace

QString deleteOrder(const QSqlDatabase &db, const QString &orderNumber)
{
    // Lines first, then the header, in one transaction: a failure keeps the
    // order whole instead of leaving a header without its lines.
    data::Transaction transaction(db);
    if (!transaction.isActive())
        return transaction.errorText();
    QString error;
    for (const QString &statement : {deleteLinesSql, deleteHeaderSql}) {
        QSqlQuery query(db);
        if (!data::prepare(query, statement, &error))
            return error;
        query.bindValue(QStringLiteral(":number"), orderNumber);
        if (!data::exec(query, &error))
            return error;
    }
    if (!transaction.commit())
        return transaction.errorText();
    return {};
}

} // namespace tesvane::app
