#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tesvane::editor {

// What the editor takes from the system record each time it is shown.
struct EditorSettings
{
    QString reportTitle;
    QString smartPriceFlag;

    // Smart price mode is on for exactly one flag text.
    bool smartPriceMode() const;
};

// Reads the system record into *settings. A missing record reads as empty
// texts (no title, smart price mode off). When the engine refuses the query,
// *settings is left as it was and the engine's message is returned.
QString readEditorSettings(const QSqlDatabase &db, EditorSettings *settings);

} // namespace tesvane::editor
