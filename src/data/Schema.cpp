#include "Schema.h"

#include "Names.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tesvane::data {

namespace {

// A column and its type.
using Column = std::pair<QString, QString>;

QString createTable(const QString &table, const QList<Column> &columns)
{
    QStringList definitions;
    for (const auto &[name, type] : columns)
        definitions << bracketed(name) + u' ' + type;
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(bracketed(table), definitions.join(QStringLiteral(", ")));
}

QString createIndex(const QString &table, const QString &column)
{
    return QStringLiteral("CREATE INDEX [%1_%2] ON [%1] ([%2])").arg(table, column);
}

QStringList schemaStatements(const QSqlDatabase &db)
{
    using namespace names;
    const SqlDialect dialect(db);
    const QString autoKey = dialect.autoKeyType();
    const QString real = dialect.realType();
    const QString currency = dialect.currencyType();
    const QString integer = QStringLiteral("INTEGER");
    const QString shortText = QStringLiteral("VARCHAR(50)");
    const QString text = QStringLiteral("VARCHAR(255)");
    return {
        createTable(orderTable, {{orderSerial, autoKey}, {orderKind, shortText},
                                 {orderNumber, shortText}, {customer, text},
                                 {orderDate, QStringLiteral("VARCHAR(10)")}, {handler, text},
                                 {species, text}, {totalPieces, integer}, {totalVolume, real},
                                 {totalValue, currency}}),
        createTable(lineTable, {{lineId, autoKey}, {lineSpecies, shortText},
                                {lineOrderNumber, shortText}, {length, real}, {height, integer},
                                {diameter, integer}, {pieces, integer}, {volume, real},
                                {unitPrice, currency}, {value, currency}}),
        createTable(priceTable, {{priceKind, shortText}, {priceLength, real}, {priceWidth, real},
                                 {priceHeight, real}, {price, currency}}),
        createTable(systemTable, {{systemId, QStringLiteral("INTEGER PRIMARY KEY")},
                                  {companyName, text}, {companyAddress, text},
                                  {contactPerson, text}, {contactPhone, text},
                                  {reportTitle, text}, {smartPriceFlag, QStringLiteral("VARCHAR(10)")}}),
        // An order with a million stored lines must still open at once.
        createIndex(lineTable, lineOrderNumber),
        createIndex(orderTable, orderNumber),
        QStringLiteral("INSERT INTO %1 (%2) VALUES (1, '', '', '', '', '', '%3')")
            .arg(bracketed(systemTable),
                 bracketedList({systemId, companyName, companyAddress, contactPerson, contactPhone,
                                reportTitle, smartPriceFlag}),
                 flagOff),
    };
}

} // namespace

QString createSchema(QSqlDatabase db)
{
    Transaction transaction(db);
    if (!transaction.isActive())
        return transaction.errorText();
    QSqlQuery query(db);
    for (const QString &statement : schemaStatements(db)) {
        if (!query.exec(sql(db, statement)))
            return query.lastError().text();
    }
    if (!transaction.commit())
        return transaction.errorText();
    return {};
}

QStringList missingTables(const QSqlDatabase &db)
{
    const QStringList present = db.tables(QSql::Tables);
    QStringList missing;
    for (const QString &table :
         {names::orderTable, names::lineTable, names::priceTable, names::systemTable}) {
        if (!present.contains(table))
            missing << table;
    }
    return missing;
}

} // namespace tesvane::data
