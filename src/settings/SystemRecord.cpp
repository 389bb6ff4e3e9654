#include "SystemRecord.h"

#include "data/SystemTable.h"


namespace tesvane::settings {

std::optional<SystemField> firstEmptyField(const SystemInfo &info)
{
    const std::pair<const QString *, SystemField> order[] = {
        {&info.companyName, SystemField::CompanyName},
        {&info.companyAddress, SystemField::CompanyAddress},
        {&info.contactPerson, SystemField::ContactPerson},
        {&info.contactPhone, SystemField::ContactPhone},
        {&info.reportTitle, SystemField::ReportTitle},
    };
    for (const auto &[text, field] : order) {
        if (text->isEmpty())
            return field;
    }
    return std::nullopt;
}

SystemRecord::SystemRecord(QSqlDatabase db) : m_db(std::move(db)) {}

QString SystemRecord::load(SystemInfo *info) const
{
    data::SystemRow row;
    const QString error = data::SystemTable(m_db).read(&row);
    *info = error.isEmpty() ? SystemInfo{row.companyName,  row.companyAddress,
                                         row.contactPerson, row.contactPhone,
                                         row.reportTitle,   data::isSmartPriceOn(row.smartPriceFlag)}
                            : SystemInfo();
    return error;
}

QString SystemRecord::save(const SystemInfo &info)
{
    return data::SystemTable(m_db).write(
        {info.companyName, info.companyAddress, info.contactPerson, info.contactPhone,
         info.reportTitle, data::smartPriceFlagText(info.smartPriceMode)});
}

} // namespace tesvane::settings
