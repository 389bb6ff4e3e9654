#include "EditorSettings.h"

#include "data/Names.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace tesvane::editor {

namespace {
const QString systemRecordSql =
    QStringLiteral("SELECT [报表标题], [启用单价模式] FROM [系统表] WHERE [编号] = 1");
}

bool EditorSettings::smartPriceMode() const
{
    return smartPriceFlag == data::names::flagOn;
}

QString readEditorSettings(const QSqlDatabase &db, EditorSettings *settings)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QString error;
    if (!data::prepare(query, systemRecordSql, &error) || !data::exec(query, &error))
        return error;
    if (query.next()) {
        settings->reportTitle = query.value(0).toString();
        settings->smartPriceFlag = query.value(1).toString();
    } else {
        *settings = EditorSettings{};
    }
    return {};
}

} // namespace tesvane::editor
