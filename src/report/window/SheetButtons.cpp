#include "SheetButtons.h"

#include "SheetLanguageBox.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>

namespace tesvane::report {

namespace {

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(name);
    return made;
}

} // namespace

SheetButtons addSheetButtons(QWidget *parent, QBoxLayout *layout)
{
    SheetButtons buttons;
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // A sheet for a foreign supplier prints in English.
    buttons.language = makeSheetLanguageBox(parent);
    buttons.preview = button(QStringLiteral("打印预览"), QStringLiteral("btnPreview"), parent);
    buttons.pdf = button(QStringLiteral("导出PDF"), QStringLiteral("btnPdf"), parent);
    buttons.close = button(QStringLiteral("关闭"), QStringLiteral("btnClose"), parent);
    row->addWidget(buttons.language);
    row->addWidget(buttons.preview);
    row->addWidget(buttons.pdf);
    row->addWidget(buttons.close);
    layout->addLayout(row);
    return buttons;
}

} // namespace tesvane::report
