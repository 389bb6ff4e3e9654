#include "PriceGroup.h"

#include "PriceEntryRules.h"
#include "PriceListModel.h"
#include "ui/BoxLook.h"
#include "ui/EntryFilter.h"
#include "ui/EntryMessages.h"
#include "ui/Fonts.h"
#include "ui/GridSetup.h"
#include "ui/InfoPanel.h"
#include "ui/Messages.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

namespace tesvane::settings {

namespace {
const QRect panelPlace(133, 216, 268, 41);
} // namespace

PriceGroup::PriceGroup(QSqlDatabase db, QWidget *parent)
    : QGroupBox(QStringLiteral("常用单价设置"), parent)
{
    setObjectName(QStringLiteral("grp_dj"));
    setFont(ui::yaheiFont(15));
    m_model = new PriceListModel(this);
    m_editing = std::make_unique<PriceEditing>(std::move(db), *m_model);
    buildControls();
}

QLineEdit *PriceGroup::addEdit(const char *name, int x)
{
    auto *edit = new QLineEdit(grp1);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(x, 32, 95, 28);
    edit->setAlignment(Qt::AlignCenter);
    connect(edit, &QLineEdit::textChanged, this, [edit] {
        ui::setTextColour(edit, ui::valueColour);
        ui::restoreBackground(edit);
    });
    return edit;
}

void PriceGroup::buildControls()
{
    rb1 = new QRadioButton(QStringLiteral("锯材单价设置"), this);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb1->setGeometry(8, 24, 125, 20);
    rb1->setChecked(true);
    rb2 = new QRadioButton(QStringLiteral("原木单价设置"), this);
    rb2->setObjectName(QStringLiteral("rb2"));
    rb2->setGeometry(152, 24, 125, 20);
    // Only a change of the checked button sets up a view.
    connect(rb1, &QRadioButton::toggled, this, [this](bool on) { if (on) rb1Click(); });
    connect(rb2, &QRadioButton::toggled, this, [this](bool on) { if (on) rb2Click(); });

    grp1 = new QGroupBox(sawnCaption, this);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setGeometry(16, 56, 513, 73);
    edt_c = addEdit("edt_c", 8);
    edt_k = addEdit("edt_k", 104);
    edt_g = addEdit("edt_g", 200);
    edt_y = addEdit("edt_y", 296);

    btn_bc = new QPushButton(addCaption, grp1);
    btn_bc->setObjectName(QStringLiteral("btn_bc"));
    btn_bc->setGeometry(412, 29, 85, 33);
    btn_bc->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btn_bc->setAutoDefault(false);
    connect(btn_bc, &QPushButton::clicked, this, &PriceGroup::btn_bcClick);

    dbg1 = new QTableView(this);
    dbg1->setObjectName(QStringLiteral("dbg1"));
    dbg1->setGeometry(16, 136, 513, 329);
    dbg1->setModel(m_model);
    ui::setUpDataGrid(dbg1, QAbstractItemView::SingleSelection);
    const int widths[] = {60, 100, 100, 100, 100};
    for (int column = 0; column < PriceListModel::ColumnCount; ++column)
        dbg1->setColumnWidth(column, widths[column]);
    dbg1->installEventFilter(this);
    connect(dbg1, &QTableView::clicked, this, &PriceGroup::dbg1CellClick);

    pmn1 = new QMenu(this);
    pmn1->setObjectName(QStringLiteral("pmn1"));
    N1 = pmn1->addAction(QStringLiteral("删除"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, &PriceGroup::N1Click);
    ui::setGridPopupMenu(dbg1, pmn1);

    pnl1 = new ui::InfoPanel(QStringLiteral("pnl1"), QStringLiteral("tmr1"), 500, this);
    pnl1->setGeometry(panelPlace);
    tmr1 = pnl1->timer();

    m_filter = new ui::EntryFilter(this);
    using ui::AllowedCharacters;
    auto next = [](QLineEdit *edit) { return [edit] { ui::focusAndSelect(edit); }; };
    m_filter->watch(edt_c, {.allowed = AllowedCharacters::DigitsAndPoint,
                            .enter = next(edt_k),
                            .clearOnClick = true});
    m_filter->watch(edt_k, {.allowed = AllowedCharacters::Digits,
                            .enter = [this] {
                                ui::focusAndSelect(kind() == PriceKind::Sawn ? edt_g : edt_y);
                            },
                            .clearOnClick = true});
    m_filter->watch(edt_g, {.allowed = AllowedCharacters::Digits,
                            .enter = next(edt_y),
                            .clearOnClick = true});
    m_filter->watch(edt_y, {.allowed = AllowedCharacters::Digits,
                            .enter = [this] { btn_bc->click(); },
                            .clearOnClick = true});

    setTabOrder(rb1, rb2);
    setTabOrder(rb2, edt_c);
    setTabOrder(edt_c, edt_k);
    setTabOrder(edt_k, edt_g);
    setTabOrder(edt_g, edt_y);
    setTabOrder(edt_y, btn_bc);
    setTabOrder(btn_bc, dbg1);
}

void PriceGroup::rb1Click()
{
    showStep(m_editing->showView(PriceKind::Sawn));
}

void PriceGroup::rb2Click()
{
    showStep(m_editing->showView(PriceKind::Log));
}

void PriceGroup::resetToSawnView()
{
    if (rb1->isChecked())
        rb1Click();
    else
        rb1->setChecked(true); // runs rb1Click
}

void PriceGroup::layOutView()
{
    const bool sawn = kind() == PriceKind::Sawn;
    ui::showPrompt(edt_g, prompts::height);
    ui::showPrompt(edt_c, prompts::length);
    ui::showPrompt(edt_k, widthPrompt(kind()));
    ui::showPrompt(edt_y, prompts::price);
    // An unchanged prompt keeps the red mark of a failed check otherwise.
    for (QLineEdit *edit : {edt_c, edt_k, edt_g, edt_y})
        ui::restoreBackground(edit);
    edt_g->setVisible(sawn);
    dbg1->setColumnHidden(PriceListModel::HeightColumn, !sawn);
    edt_y->move(sawn ? 296 : 200, 32);
    grp1->setTitle(sawn ? sawnCaption : logCaption);
}

void PriceGroup::showStep(const PriceStep &step)
{
    btn_bc->setText(inModifyMode() ? modifyCaption : addCaption);
    if (step.viewSetUp)
        layOutView();
    if (step.currentRow)
        dbg1->setCurrentIndex(m_model->index(*step.currentRow, PriceListModel::KindColumn));
    if (step.boxes) {
        edt_c->setText(step.boxes->length);
        edt_k->setText(step.boxes->width);
        edt_g->setText(step.boxes->height);
        edt_y->setText(step.boxes->price);
        for (QLineEdit *edit : {edt_c, edt_k, edt_g, edt_y})
            ui::setTextColour(edit, ui::valueColour);
    }
    if (step.required)
        ui::markRequired(editFor(*step.required));
    switch (step.notice) {
    case PriceNotice::None:
        break;
    case PriceNotice::Information:
        ui::Messages::info(window(), step.noticeText);
        break;
    case PriceNotice::Warning:
        ui::Messages::warning(window(), step.noticeText);
        break;
    case PriceNotice::Error:
        ui::Messages::error(window(), step.noticeText);
        break;
    }
    if (step.refused)
        ui::markRed(editFor(*step.refused));
    if (!step.panelText.isEmpty())
        pnl1->showMessage(step.panelText);
    if (step.focus)
        ui::focusAndSelect(editFor(*step.focus));
}

PriceTexts PriceGroup::texts() const
{
    return {edt_c->text(), edt_k->text(), edt_g->text(), edt_y->text()};
}

QLineEdit *PriceGroup::editFor(PriceField field) const
{
    switch (field) {
    case PriceField::Length:
        return edt_c;
    case PriceField::Width:
        return edt_k;
    case PriceField::Height:
        return edt_g;
    case PriceField::Price:
        return edt_y;
    }
    return edt_c;
}

void PriceGroup::btn_bcClick()
{
    pnl1->setGeometry(panelPlace);
    showStep(m_editing->save(texts()));
}

void PriceGroup::dbg1CellClick(const QModelIndex &index)
{
    if (index.isValid())
        showStep(m_editing->loadEntry(index.row()));
}

void PriceGroup::N1Click()
{
    deleteCurrent(true);
}

void PriceGroup::deleteCurrent(bool confirmWithPanel)
{
    const auto confirm = [this] { return ui::Messages::question(window(), PriceEditing::deleteQuestion); };
    showStep(m_editing->deleteEntry(dbg1->currentIndex().row(), confirm, confirmWithPanel));
}

bool PriceGroup::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's own Ctrl+Delete: the same confirmation, no panel.
    if (watched == dbg1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            deleteCurrent(false);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace tesvane::settings
