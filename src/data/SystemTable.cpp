#include "SystemTable.h"

#include "Names.h"
#include "Sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace tesvane::data {

namespace {

using namespace names;

const QString table = bracketed(systemTable);

const QString selectStatement =
    QStringLiteral("SELECT %1 FROM %2 WHERE [%3] = 1")
        .arg(bracketedList({companyName, companyAddress, contactPerson, contactPhone, reportTitle,
                            smartPriceFlag}),
             table, systemId);
const QString updateStatement =
    QStringLiteral("UPDATE %1 SET [%2] = :name, [%3] = :person, [%4] = :address, [%5] = :phone, "
                   "[%6] = :title, [%7] = :flag WHERE [%8] = 1")
        .arg(table, companyName, contactPerson, companyAddress, contactPhone, reportTitle,
             smartPriceFlag, systemId);
const QString insertStatement =
    QStringLiteral("INSERT INTO %1 (%2) VALUES (1, :name, :person, :address, :phone, :title, :flag)")
        .arg(table, bracketedList({systemId, companyName, contactPerson, companyAddress,
                                   contactPhone, reportTitle, smartPriceFlag}));

// A null QString would be stored as NULL; the record keeps texts.
QString notNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

bool writeRecord(QSqlQuery &query, const QString &statement, const SystemRow &row,
                 QString *error)
{
    if (!prepare(query, statement, error))
        return false;
    query.bindValue(QStringLiteral(":name"), notNull(row.companyName));
    query.bindValue(QStringLiteral(":person"), notNull(row.contactPerson));
    query.bindValue(QStringLiteral(":address"), notNull(row.companyAddress));
    query.bindValue(QStringLiteral(":phone"), notNull(row.contactPhone));
    query.bindValue(QStringLiteral(":title"), notNull(row.reportTitle));
    query.bindValue(QStringLiteral(":flag"), notNull(row.smartPriceFlag));
    return exec(query, error);
}

} // namespace

QString SystemTable::read(SystemRow *row, bool *found) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    QString error;
    if (!prepare(query, selectStatement, &error) || !exec(query, &error))
        return error;
    const bool hasRecord = query.next();
    if (found)
        *found = hasRecord;
    *row = {};
    if (hasRecord) {
        row->companyName = query.value(0).toString();
        row->companyAddress = query.value(1).toString();
        row->contactPerson = query.value(2).toString();
        row->contactPhone = query.value(3).toString();
        row->reportTitle = query.value(4).toString();
        row->smartPriceFlag = query.value(5).toString();
    }
    return {};
}

QString SystemTable::write(const SystemRow &row)
{
    // Update and, for a database without the record, insert: one write.
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return transaction.errorText();
    QSqlQuery query(m_db);
    QString error;
    if (!writeRecord(query, updateStatement, row, &error))
        return error;
    if (query.numRowsAffected() < 1 && !writeRecord(query, insertStatement, row, &error))
        return error;
    if (!transaction.commit())
        return transaction.errorText();
    return {};
}

bool isSmartPriceOn(const QString &storedFlag)
{
    return storedFlag == names::flagOn;
}

QString smartPriceFlagText(bool on)
{
    return on ? names::flagOn : names::flagOff;
}

} // namespace tesvane::data
