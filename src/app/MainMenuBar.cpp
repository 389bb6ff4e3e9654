#include "MainMenuBar.h"

#include "ProgramName.h"
#include "TForm1.h"
#include "ui/Messages.h"
#include "update/ProgramVersion.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace tesvane::app {

namespace {

QMenu *addMenu(QMenuBar *bar, const char *objectName, const QString &title)
{
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(QLatin1String(objectName));
    return menu;
}

// An item that clicks the window's button, so a disabled button (更新 while
// it checks) does nothing from the menu either.
QAction *addButtonItem(QMenu *menu, const char *objectName, const QString &text,
                       QPushButton *button)
{
    return addMenuItem(menu, objectName, text, [button] { button->click(); });
}

} // namespace

QAction *addMenuItem(QMenu *menu, const char *objectName, const QString &text,
                     std::function<void()> run)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
    return action;
}

QString aboutText()
{
    return QStringLiteral("%1 %2\n版本 %3")
        .arg(QStringLiteral(TESVANE_PROGRAM_NAME),
             update::versionNumberText(update::currentProgramVersionNumber()),
             update::programVersionText());
}

void buildMainMenuBar(TForm1 &window)
{
    QMenuBar *bar = window.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    window.mnuOrders = addMenu(bar, "mnuOrders", QStringLiteral("订单"));
    addButtonItem(window.mnuOrders, "mnuNewLog", QStringLiteral("新建原木订单"), window.btn_xym);
    addButtonItem(window.mnuOrders, "mnuNewSawn", QStringLiteral("新建锯材订单"), window.btn_xjc);
    // The popup's own item, with its Ctrl+I: one action, one shortcut.
    window.mnuOrders->addAction(window.pmnImport);
    // The current order of the list, as the popup item takes it.
    QAction *compare = window.pmnCompare;
    addMenuItem(window.mnuOrders, "mnuCompare", QStringLiteral("材积对照…"),
                [compare] { compare->trigger(); });

    window.mnuTools = addMenu(bar, "mnuTools", QStringLiteral("工具"));
    addButtonItem(window.mnuTools, "mnuPrices", QStringLiteral("单价"), window.btn_dj);
    addButtonItem(window.mnuTools, "mnuStats", QStringLiteral("统计"), window.btn_tj);
    // The button's own menu items: 立即备份 and 恢复….
    QMenu *backup = window.mnuTools->addMenu(QStringLiteral("备份"));
    backup->setObjectName(QStringLiteral("mnuBackup"));
    backup->addActions(window.pm_bf->actions());
    addButtonItem(window.mnuTools, "mnuUpdate", QStringLiteral("更新"), window.btn_gx);

    window.mnuHelp = addMenu(bar, "mnuHelp", QStringLiteral("帮助"));
    TForm1 *parent = &window;
    addMenuItem(window.mnuHelp, "mnuAbout", QStringLiteral("关于"), [parent] {
        ui::Messages::info(parent, aboutText(), QStringLiteral("关于"));
    });
}

} // namespace tesvane::app
