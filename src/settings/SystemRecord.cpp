#include "SystemRecord.h"

#include "data/Names.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace tesvane::settings {

namespace {

const QString selectStatement = QStringLiteral(
    "SELECT [单位名称], [单位地址], [联系人], [联系电话], [报表标题], [启用单价模式] "
    "FROM [系统表] WHERE [编号] = 1");
const QString updateStatement = QStringLiteral(
    "UPDATE [系统表] SET [单位名称] = :name, [联系人] = :person, [单位地址] = :address, "
    "[联系电话] = :phone, [报表标题] = :title, [启用单价模式] = :flag WHERE [编号] = 1");
const QString insertStatement = QStringLiteral(
    "INSERT INTO [系统表] ([编号], [单位名称], [联系人], [单位地址], [联系电话], [报表标题], "
    "[启用单价模式]) VALUES (1, :name, :person, :address, :phone, :title, :flag)");

// A null QString would be stored as NULL; the record keeps texts.
QString notNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

bool writeRecord(QSqlQuery &query, const QString &statement, const SystemInfo &info,
                 QString *error)
{
    if (!data::prepare(query, statement, error))
        return false;
    query.bindValue(QStringLiteral(":name"), notNull(info.companyName));
    query.bindValue(QStringLiteral(":person"), notNull(info.contactPerson));
    query.bindValue(QStringLiteral(":address"), notNull(info.companyAddress));
    query.bindValue(QStringLiteral(":phone"), notNull(info.contactPhone));
    query.bindValue(QStringLiteral(":title"), notNull(info.reportTitle));
    query.bindValue(QStringLiteral(":flag"),
                    info.smartPriceMode ? data::names::flagOn : data::names::flagOff);
    return data::exec(query, error);
}

} // namespace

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

bool isSmartPriceOn(const QString &storedFlag)
{
    return storedFlag == data::names::flagOn;
}

SystemRecord::SystemRecord(QSqlDatabase db) : m_db(std::move(db)) {}

QString SystemRecord::load(SystemInfo *info) const
{
    *info = SystemInfo();
    QSqlQuery query(m_db);
    QString error;
    if (!data::prepare(query, selectStatement, &error) || !data::exec(query, &error))
        return error;
    if (!query.next())
        return {};
    info->companyName = query.value(0).toString();
    info->companyAddress = query.value(1).toString();
    info->contactPerson = query.value(2).toString();
    info->contactPhone = query.value(3).toString();
    info->reportTitle = query.value(4).toString();
    info->smartPriceMode = isSmartPriceOn(query.value(5).toString());
    return {};
}

QString SystemRecord::save(const SystemInfo &info)
{
    // Update and, for a database without the record, insert: one write.
    data::Transaction transaction(m_db);
    if (!transaction.isActive())
        return transaction.errorText();
    QSqlQuery query(m_db);
    QString error;
    if (!writeRecord(query, updateStatement, info, &error))
        return error;
    if (query.numRowsAffected() < 1 && !writeRecord(query, insertStatement, info, &error))
        return error;
    if (!transaction.commit())
        return transaction.errorText();
    return {};
}

} // namespace tesvane::settings
