#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace tesvane::settings {

// The company information and the smart price switch: the row of 系统表
// whose 编号 is 1. Texts are kept exactly as typed (blanks included).
struct SystemInfo
{
    QString companyName;
    QString companyAddress;
    QString contactPerson;
    QString contactPhone;
    QString reportTitle;
    bool smartPriceMode = false;
};

// The five texts in the order the window checks them.
enum class SystemField { CompanyName, CompanyAddress, ContactPerson, ContactPhone, ReportTitle };

// The first empty text in checking order; a text of blanks counts as filled.
std::optional<SystemField> firstEmptyField(const SystemInfo &info);


// Reads and writes the system record on one connection. Errors are returned
// as the engine's text, never shown here.
class SystemRecord
{
public:
    explicit SystemRecord(QSqlDatabase db);

    // A missing record loads as empty texts with smart price mode off.
    QString load(SystemInfo *info) const;

    // Writes all six values ("真"/"假" for the switch). A missing record is
    // created with 编号 1.
    QString save(const SystemInfo &info);

private:
    QSqlDatabase m_db;
};

} // namespace tesvane::settings
