#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::data {

// The system record: the row of 系统表 whose 编号 is 1. Texts exactly as
// stored; the smart price flag is names::flagOn or flagOff.
struct SystemRow
{
    QString companyName;
    QString companyAddress;
    QString contactPerson;
    QString contactPhone;
    QString reportTitle;
    QString smartPriceFlag;
};

// Smart price mode is on for exactly one stored flag text, names::flagOn;
// switching it on or off stores flagOn or flagOff.
bool isSmartPriceOn(const QString &storedFlag);
QString smartPriceFlagText(bool on);

// Reads and writes the system record on one connection by bound
// parameters. Errors are the engine's text, never shown here.
class SystemTable
{
public:
    explicit SystemTable(QSqlDatabase db) : m_db(std::move(db)) {}

    // The record into *row, or empty texts and *found false when the
    // database has none. When the engine refuses the query, *row is left
    // as it was and the message returned.
    QString read(SystemRow *row, bool *found = nullptr) const;

    // Writes all six values in one transaction; a missing record is
    // created with 编号 1.
    QString write(const SystemRow &row);

private:
    QSqlDatabase m_db;
};

} // namespace tesvane::data
