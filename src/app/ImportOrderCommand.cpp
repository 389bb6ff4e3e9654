#include "ImportOrderCommand.h"

#include "SettingKeys.h"
#include "TForm1.h"
#include "editor/OrderNumber.h"
#include "compare/SupplierScale.h"
#include "compare/window/ScaleCompareWindow.h"
#include "editor/window/TForm3.h"
#include "rules/scales/Scale.h"
#include "import/window/ImportDialog.h"
#include "ui/Messages.h"

#include <QAction>
#include <QLineEdit>

#include <memory>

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
    // Once, at the first save: later saves of the same order rewrite it.
    const QString supplierScale = session.header.supplierScale;
    auto offer = std::make_shared<QMetaObject::Connection>();
    *offer = connect(m_editor, &editor::TForm3::orderSaved, this, [this, offer, supplierScale] {
        disconnect(*offer);
        offerComparison(supplierScale);
    });
    m_editor->exec();
    disconnect(*offer);
}

QString ImportOrderCommand::comparisonQuestion(const QString &supplierTitle)
{
    return supplierTitle.isEmpty()
               ? QStringLiteral("是否打开材积对照，比较这张码单？")
               : QStringLiteral("是否打开材积对照，按供货商的尺规（%1）比较这张码单？")
                     .arg(supplierTitle);
}

void ImportOrderCommand::offerComparison(const QString &supplierScale)
{
    const rules::scales::Scale *scale = compare::supplierScaleOf(supplierScale);
    const QString title = scale ? scale->info().title : supplierScale.trimmed();
    if (!ui::Messages::yesNo(m_editor, comparisonQuestion(title)))
        return;
    compare::showScaleComparison(m_editor, m_main->database(), m_editor->edt_jcdd->text(),
                                 m_settings, scale ? scale->info().name : QString());
}

} // namespace tesvane::app
