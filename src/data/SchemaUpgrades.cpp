#include "SchemaUpgrades.h"

#include "Names.h"
#include "OrderSummaries.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tesvane::data {

namespace {

// Numbers shown in full before the rest are only counted.
constexpr int listedDuplicates = 30;

// Two headers with one number share their lines: the number must be unique.
// A database that already holds such pairs is left for the user to sort
// out; which of the two is right only they can say.
QString uniqueOrderNumbers(QSqlDatabase db)
{
    QSqlQuery duplicates(db);
    duplicates.setForwardOnly(true);
    if (!duplicates.exec(sql(db, QStringLiteral(
            "SELECT [%1], count(*) FROM [%2] WHERE [%1] IS NOT NULL "
            "GROUP BY [%1] HAVING count(*) > 1 ORDER BY [%1]").arg(names::orderNumber, names::orderTable))))
        return duplicates.lastError().text();
    QStringList listed;
    int total = 0;
    while (duplicates.next()) {
        if (++total <= listedDuplicates)
            listed << QStringLiteral("%1（%2 个订单）")
                          .arg(duplicates.value(0).toString())
                          .arg(duplicates.value(1).toLongLong());
    }
    duplicates.finish();
    if (total > 0) {
        if (total > listedDuplicates)
            listed << QStringLiteral("……共 %1 个重复的订单编号").arg(total);
        return QStringLiteral("数据库中有几个订单使用同一个订单编号，它们的详细信息混在了一起：\n%1\n\n"
                              "程序没有改动数据库。请先处理这些订单（删除或改正多余的订单），"
                              "再启动程序。")
            .arg(listed.join(QLatin1Char('\n')));
    }
    const QString index = names::orderTable + u'_' + names::orderNumber;
    QString error = execute(db, QStringLiteral("DROP INDEX IF EXISTS [%1]").arg(index));
    if (error.isEmpty())
        error = execute(db, QStringLiteral("CREATE UNIQUE INDEX [%1] ON [%2] ([%3])")
                            .arg(index, names::orderTable, names::orderNumber));
    return error;
}

// Lists and sums by date read the dates through an index.
QString orderDateIndex(QSqlDatabase db)
{
    return execute(db, QStringLiteral("CREATE INDEX IF NOT EXISTS [%1_%2] ON [%1] ([%2])")
                       .arg(names::orderTable, names::orderDate));
}

// The rows of imported packing lists, with the supplier's declared volumes,
// and per imported order its file and the rows left out.
QString packingListTable(QSqlDatabase db)
{
    using namespace names;
    const SqlDialect dialect(db);
    QString error = execute(db, QStringLiteral("CREATE TABLE %1 ([%2] VARCHAR(50), [%3] INTEGER, "
                                           "[%4] VARCHAR(50), [%5] VARCHAR(50), [%6] %7, "
                                           "[%8] INTEGER, [%9] INTEGER, [%10] %7, [%11] VARCHAR(50))")
                                .arg(bracketed(packingTable), lineOrderNumber, packingRowNumber,
                                     packingBundle, packingSpecies, packingLength,
                                     dialect.realType(), packingDiameter, packingPieces,
                                     declaredVolume, supplierScale));
    if (error.isEmpty())
        error = execute(db, QStringLiteral("CREATE INDEX [%1_%2] ON [%1] ([%2])")
                            .arg(packingTable, lineOrderNumber));
    if (error.isEmpty())
        error = execute(db, QStringLiteral("CREATE TABLE %1 ([%2] VARCHAR(50), [%3] VARCHAR(255), "
                                       "[%4] INTEGER, [%5] INTEGER)")
                            .arg(bracketed(packingImportTable), lineOrderNumber, packingFile,
                                 packingRowCount, packingLeftOut));
    if (error.isEmpty())
        error = execute(db, QStringLiteral("CREATE INDEX [%1_%2] ON [%1] ([%2])")
                            .arg(packingImportTable, lineOrderNumber));
    return error;
}

// Lines keep the bundle they were measured in, and a tally may name the
// imported order whose packing list it checks.
QString bundlesAndChecks(QSqlDatabase db)
{
    using namespace names;
    QString error = execute(db, QStringLiteral("ALTER TABLE [%1] ADD COLUMN [%2] VARCHAR(50)")
                                    .arg(lineTable, lineBundle));
    if (error.isEmpty())
        error = execute(db, QStringLiteral("CREATE TABLE [%1] ([%2] VARCHAR(50) PRIMARY KEY, "
                                           "[%3] VARCHAR(50) NOT NULL)")
                            .arg(checkTable, checkTallyOrder, checkedPackingOrder));
    if (error.isEmpty())
        error = execute(db, QStringLiteral("CREATE INDEX [%1_%2] ON [%1] ([%2])")
                            .arg(checkTable, checkedPackingOrder));
    return error;
}

// The yard server's phones (a hash of each token, never the token), the
// ids phones give their tallies and lines, and the count of phone writes.
QString yardPhones(QSqlDatabase db)
{
    using namespace names;
    const SqlDialect dialect(db);
    QString error = execute(db, QStringLiteral("CREATE TABLE [%1] ([%2] %3, [%4] VARCHAR(100) NOT NULL, "
                                               "[%5] VARCHAR(64) NOT NULL UNIQUE, [%6] VARCHAR(30), "
                                               "[%7] VARCHAR(30), [%8] INTEGER NOT NULL DEFAULT 0, "
                                               "[%9] INTEGER NOT NULL DEFAULT 0)")
                                    .arg(deviceTable, deviceId, dialect.autoKeyType(), deviceName,
                                         deviceTokenHash, devicePairedAt, deviceLastSeen,
                                         deviceLinesSent, deviceRevoked));
    if (error.isEmpty())
        error = execute(db, QStringLiteral("CREATE TABLE [%1] ([%2] VARCHAR(100) PRIMARY KEY, "
                                           "[%3] VARCHAR(50) NOT NULL)")
                            .arg(phoneTallyTable, phoneTallyId, phoneTallyOrder));
    if (error.isEmpty())
        error = execute(db, QStringLiteral("CREATE TABLE [%1] ([%2] VARCHAR(50) NOT NULL, "
                                           "[%3] VARCHAR(100) NOT NULL, [%4] INTEGER, "
                                           "PRIMARY KEY ([%2], [%3]))")
                            .arg(phoneLineTable, phoneLineOrder, phoneLineId, phoneLineStored));
    if (error.isEmpty())
        error = execute(db, QStringLiteral("CREATE TABLE [%1] ([%2] BIGINT NOT NULL)")
                            .arg(phoneChangeTable, phoneChangeCount));
    if (error.isEmpty())
        error = execute(db, QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (0)")
                            .arg(phoneChangeTable, phoneChangeCount));
    return error;
}

} // namespace

const QList<SchemaStep> &schemaSteps()
{
    static const QList<SchemaStep> steps = {
        {1, uniqueOrderNumbers},
        {2, orderDateIndex},
        {3, packingListTable},
        {orderSummariesVersion, createOrderSummaries},
        {5, bundlesAndChecks},
        {6, yardPhones},
    };
    return steps;
}

} // namespace tesvane::data
