#include "EditorSettings.h"

#include "data/SystemTable.h"

namespace tesvane::editor {

bool EditorSettings::smartPriceMode() const
{
    return data::isSmartPriceOn(smartPriceFlag);
}

QString readEditorSettings(const QSqlDatabase &db, EditorSettings *settings)
{
    data::SystemRow row;
    const QString error = data::SystemTable(db).read(&row);
    if (!error.isEmpty())
        return error;
    settings->reportTitle = row.reportTitle;
    settings->smartPriceFlag = row.smartPriceFlag;
    return {};
}

} // namespace tesvane::editor
