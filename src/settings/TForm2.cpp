#include "TForm2.h"

#include "PriceGroup.h"
#include "SystemGroup.h"
#include "ui/Messages.h"
#include "ui/WindowPlacement.h"

namespace tesvane::settings {

TForm2::TForm2(QSqlDatabase db, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("系统设置"));
    // System menu and minimise, no maximise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);

    systemGroup = new SystemGroup(db, this);
    systemGroup->setGeometry(8, 8, 353, 481);
    priceGroup = new PriceGroup(db, this);
    priceGroup->setGeometry(376, 8, 545, 481);
    setTabOrder(systemGroup, priceGroup);

    move(480, 364);
    resize(944, 540);
    ui::keepOnScreen(this);
}

void TForm2::FormCreate()
{
    priceGroup->rb1Click();
    const QString error = systemGroup->load();
    if (!error.isEmpty())
        ui::Messages::error(this, error);
}

int TForm2::showModal()
{
    const int result = exec();
    priceGroup->resetToSawnView();
    return result;
}

} // namespace tesvane::settings
