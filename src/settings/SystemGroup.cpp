#include "SystemGroup.h"

#include "ui/BoxLook.h"
#include "ui/EntryFilter.h"
#include "ui/EntryMessages.h"
#include "ui/Fonts.h"
#include "ui/InfoPanel.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace tesvane::settings {

namespace {
const QString usageTips = QStringLiteral(
    "1.TAB键及Enter（回车）键的熟练使用将大大的\n"
    "提高您的工作效率。\n"
    "2.启用智能单价录入模式后，“单价”编辑框将\n"
    "会根据您在常用单价设置中所设置的该规格的单\n"
    "价自动填写。\n"
    "3.您所制作的检尺码单必须先保存，才可打印，\n"
    "否则打印时将不显示您所制作的详细码单。");
} // namespace

SystemGroup::SystemGroup(QSqlDatabase db, QWidget *parent)
    : QGroupBox(QStringLiteral("系统设置"), parent), m_record(std::move(db))
{
    setObjectName(QStringLiteral("grp_xt"));
    setFont(ui::yaheiFont(15));
    buildControls();
}

QLineEdit *SystemGroup::addEdit(const char *name, const QString &label, int y)
{
    auto *caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("lbl_") + QLatin1String(name).mid(4));
    caption->move(8, y + 3);
    caption->adjustSize();

    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(96, y, 249, 28);
    // A corrected edit loses its red mark as soon as its text changes.
    connect(edit, &QLineEdit::textChanged, this, [edit] { ui::restoreBackground(edit); });
    return edit;
}

void SystemGroup::buildControls()
{
    edt_dw = addEdit("edt_dw", QStringLiteral("单位名称："), 32);
    edt_dz = addEdit("edt_dz", QStringLiteral("单位地址："), 64);
    edt_lxr = addEdit("edt_lxr", QStringLiteral("联  系  人："), 96);
    edt_dh = addEdit("edt_dh", QStringLiteral("联系电话："), 128);
    edt_bt = addEdit("edt_bt", QStringLiteral("表格标题："), 160);

    chk1 = new QCheckBox(QStringLiteral("是否启用智能单价录入模式智能"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk1->setGeometry(8, 200, 245, 20);

    btn_xg = new QPushButton(QStringLiteral("修改"), this);
    btn_xg->setObjectName(QStringLiteral("btn_xg"));
    btn_xg->setGeometry(259, 224, 85, 33);
    btn_xg->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btn_xg->setAutoDefault(false);
    connect(btn_xg, &QPushButton::clicked, this, &SystemGroup::btn_xgClick);

    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setGeometry(8, 264, 337, 209);
    mmo1->setPlainText(usageTips);
    mmo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmo1->setEnabled(false);

    pnl2 = new ui::InfoPanel(QStringLiteral("pnl2"), QStringLiteral("tmr2"), 1000, this);
    pnl2->setGeometry(104, 88, 161, 41);
    tmr2 = pnl2->timer();

    m_filter = new ui::EntryFilter(this);
    using ui::AllowedCharacters;
    auto next = [](QLineEdit *edit) { return [edit] { ui::focusAndSelect(edit); }; };
    m_filter->watch(edt_dw, {.allowed = AllowedCharacters::Any, .enter = next(edt_dz)});
    m_filter->watch(edt_dz, {.allowed = AllowedCharacters::Any, .enter = next(edt_lxr)});
    m_filter->watch(edt_lxr, {.allowed = AllowedCharacters::Any, .enter = next(edt_dh)});
    m_filter->watch(edt_dh, {.allowed = AllowedCharacters::Digits, .enter = next(edt_bt)});
    m_filter->watch(edt_bt, {.allowed = AllowedCharacters::Any, .enter = [this] { btn_xg->click(); }});

    setTabOrder(edt_dw, edt_dz);
    setTabOrder(edt_dz, edt_lxr);
    setTabOrder(edt_lxr, edt_dh);
    setTabOrder(edt_dh, edt_bt);
    setTabOrder(edt_bt, chk1);
    setTabOrder(chk1, btn_xg);
}

QString SystemGroup::load()
{
    SystemInfo info;
    const QString error = m_record.load(&info);
    edt_dw->setText(info.companyName);
    edt_dz->setText(info.companyAddress);
    edt_lxr->setText(info.contactPerson);
    edt_dh->setText(info.contactPhone);
    edt_bt->setText(info.reportTitle);
    chk1->setChecked(info.smartPriceMode);
    // The timer runs from creation; its first tick finds nothing to hide.
    tmr2->start();
    return error;
}

QLineEdit *SystemGroup::editFor(SystemField field) const
{
    switch (field) {
    case SystemField::CompanyName:
        return edt_dw;
    case SystemField::CompanyAddress:
        return edt_dz;
    case SystemField::ContactPerson:
        return edt_lxr;
    case SystemField::ContactPhone:
        return edt_dh;
    case SystemField::ReportTitle:
        return edt_bt;
    }
    return edt_dw;
}

void SystemGroup::btn_xgClick()
{
    SystemInfo info;
    info.companyName = edt_dw->text();
    info.companyAddress = edt_dz->text();
    info.contactPerson = edt_lxr->text();
    info.contactPhone = edt_dh->text();
    info.reportTitle = edt_bt->text();
    info.smartPriceMode = chk1->isChecked();

    if (const auto empty = firstEmptyField(info)) {
        ui::markRequired(editFor(*empty));
        return;
    }
    const QString error = m_record.save(info);
    if (!error.isEmpty()) {
        ui::Messages::error(window(), error);
        return;
    }
    pnl2->showMessage(savedText);
}

} // namespace tesvane::settings
