#include "SheetLanguageBox.h"

#include <QComboBox>

namespace tesvane::report {

QComboBox *makeSheetLanguageBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cmbLanguage"));
    box->addItem(QStringLiteral("中文"), sheetLanguageCode(SheetLanguage::Chinese));
    box->addItem(QStringLiteral("English"), sheetLanguageCode(SheetLanguage::English));
    box->setToolTip(QStringLiteral("打印和导出的语言"));
    return box;
}

SheetLanguage chosenSheetLanguage(const QComboBox *box)
{
    return sheetLanguageFromCode(box->currentData().toString()).value_or(SheetLanguage::Chinese);
}

} // namespace tesvane::report
