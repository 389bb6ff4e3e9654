#include "ImportOrderCommand.h"

#include "SettingKeys.h"
#include "TForm1.h"
#include "editor/OrderNumber.h"
#include "editor/window/TForm3.h"
#include "import/window/ImportDialog.h"
#include "ui/Messages.h"

#include <QAction>

namespace tesvane::app {

ImportOrderCommand::ImportOrderCommand(TForm1 *mainWindow, editor::TForm3 *editor,
                                       QSettings *settings, QObject *parent)
    : QObject(parent), m_main(mainWindow), m_editor(editor), m_settings(settings)
{
    connect(m_main->pmnImport, &QAction::triggered, this, &ImportOrderCommand::run);
}

void ImportOrderCommand::run()
{
    import::ImportDialog dialog(m_main->database(), import::MappingMemory(m_settings, settingKeys::importMappings.name), m_main);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const import::ImportSession &session = dialog.session();
    const QString error = m_editor->setupImportedLogOrder(
        session.editorHeader(editor::makeOrderNumber(editor::logOrderPrefix)), session.lines(),
        session.packingRowsWrite());
    if (!error.isEmpty()) {
        ui::Messages::warning(m_main, error);
        return;
    }
    m_editor->exec();
}

} // namespace tesvane::app
