#include "PriceGroup.h"

#include "PriceEntryRules.h"
#include "PriceListModel.h"
#include "data/ColumnTitles.h"
#include "rules/NumberText.h"
#include "ui/BoxLook.h"
#include "ui/EntryFilter.h"
#include "ui/EntryMessages.h"
#include "ui/Fonts.h"
#include "ui/GridSetup.h"
#include "ui/InfoPanel.h"
#include "ui/Messages.h"

#include <algorithm>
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

// A stored size as the edits show it: at most one decimal, empty for none.
QString editText(const QVariant &stored)
{
    return rules::oneDecimalText(stored.isNull() ? 0.0 : stored.toDouble());
}

// A stored price is a typed four-decimal amount (8.35 exactly, not the
// double just below it), so its half is rounded up: 8.35 shows as 8.4.
QString priceEditText(const QVariant &stored)
{
    return rules::decimalText(stored.isNull() ? 0.0 : stored.toDouble(), 1, rules::HalfOf::Typed);
}
} // namespace

PriceGroup::PriceGroup(QSqlDatabase db, QWidget *parent)
    : QGroupBox(QStringLiteral("常用单价设置"), parent), m_table(std::move(db))
{
    setObjectName(QStringLiteral("grp_dj"));
    setFont(ui::yaheiFont(15));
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

    m_model = new PriceListModel(this);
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
                            .enter = [this] { ui::focusAndSelect(rb1->isChecked() ? edt_g : edt_y); },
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
    setUpView(PriceKind::Sawn);
}

void PriceGroup::rb2Click()
{
    setUpView(PriceKind::Log);
}

void PriceGroup::resetToSawnView()
{
    if (rb1->isChecked())
        rb1Click();
    else
        rb1->setChecked(true); // runs rb1Click
}

void PriceGroup::setUpView(PriceKind kind)
{
    const bool sawn = kind == PriceKind::Sawn;
    m_kind = kind;
    m_loadedKey = QVariant();

    ui::showPrompt(edt_g, prompts::height);
    ui::showPrompt(edt_c, prompts::length);
    ui::showPrompt(edt_k, widthPrompt(kind));
    ui::showPrompt(edt_y, prompts::price);
    btn_bc->setText(addCaption);
    // An unchanged prompt keeps the red mark of a failed check otherwise.
    for (QLineEdit *edit : {edt_c, edt_k, edt_g, edt_y})
        ui::restoreBackground(edit);

    edt_g->setVisible(sawn);
    m_model->setWidthTitle(data::columnTitles::sizeTitle(sawn));
    dbg1->setColumnHidden(PriceListModel::HeightColumn, !sawn);
    edt_y->move(sawn ? 296 : 200, 32);
    grp1->setTitle(sawn ? sawnCaption : logCaption);

    QList<PriceEntry> entries;
    const QString error = m_table.list(kind, &entries);
    showEntries(entries);
    if (!error.isEmpty())
        ui::Messages::error(window(), error);
}

void PriceGroup::showEntries(const QList<PriceEntry> &entries, int currentRow)
{
    m_model->setEntries(entries);
    // Like a result set, a list with rows always has a current row.
    if (!entries.isEmpty()) {
        const int row = std::clamp(currentRow, 0, int(entries.size()) - 1);
        dbg1->setCurrentIndex(m_model->index(row, PriceListModel::KindColumn));
    }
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
    const PriceTexts typed = texts();
    if (const auto unfilled = firstUnfilled(m_kind, typed)) {
        ui::markRequired(editFor(*unfilled));
        return;
    }
    if (inModifyMode()) {
        modify(typed);
        return;
    }

    const PriceOutcome outcome = m_table.add(m_kind, typed);
    switch (outcome.status) {
    case PriceOutcome::Status::Refused:
        showRefusal(outcome);
        return;
    case PriceOutcome::Status::Failed:
        ui::Messages::error(window(), outcome.message);
        return;
    case PriceOutcome::Status::Duplicate:
        // The grid lists the entries with this key, ready to be loaded.
        showEntries(outcome.duplicates);
        pnl1->showMessage(duplicateText);
        return;
    case PriceOutcome::Status::Done:
        setUpView(m_kind);
        pnl1->showMessage(addedText);
        break;
    case PriceOutcome::Status::NotWritten:
        m_model->clear();
        pnl1->showMessage(addFailedText);
        break;
    }
    ui::focusAndSelect(edt_c);
}

void PriceGroup::modify(const PriceTexts &typed)
{
    PriceTexts values = typed;
    // The hidden height edit of the log view holds what the loaded entry had.
    if (m_kind == PriceKind::Log && isUnfilled(PriceField::Height, values.height))
        values.height.clear();

    const PriceOutcome outcome = m_table.modify(m_loadedKey, m_kind, values);
    switch (outcome.status) {
    case PriceOutcome::Status::Refused:
        showRefusal(outcome);
        return;
    case PriceOutcome::Status::Failed:
        ui::Messages::error(window(), outcome.message);
        return;
    case PriceOutcome::Status::NotWritten:
        ui::Messages::warning(window(), modifyGoneText);
        setUpView(m_kind);
        break;
    case PriceOutcome::Status::Done:
    case PriceOutcome::Status::Duplicate:
        pnl1->showMessage(modifiedText);
        setUpView(m_kind);
        break;
    }
    ui::focusAndSelect(edt_c);
}

void PriceGroup::showRefusal(const PriceOutcome &outcome)
{
    ui::Messages::warning(window(), QStringLiteral("%1：%2\n没有保存任何内容。")
                                        .arg(fieldName(outcome.field, m_kind), outcome.message));
    QLineEdit *edit = editFor(outcome.field);
    ui::markRed(edit);
    ui::focusAndSelect(edit);
}

void PriceGroup::dbg1CellClick(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    const PriceEntry &entry = m_model->entry(index.row());
    edt_c->setText(editText(entry.length));
    edt_k->setText(editText(entry.width));
    edt_g->setText(editText(entry.height));
    edt_y->setText(priceEditText(entry.price));
    for (QLineEdit *edit : {edt_c, edt_k, edt_g, edt_y})
        ui::setTextColour(edit, ui::valueColour);
    btn_bc->setText(modifyCaption);
    m_loadedKey = entry.key;
}

void PriceGroup::N1Click()
{
    deleteCurrent(true);
}

void PriceGroup::deleteCurrent(bool confirmWithPanel)
{
    const int row = dbg1->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount()) {
        ui::Messages::info(window(), nothingToDeleteText);
        return;
    }
    if (!ui::Messages::question(window(), deleteQuestion))
        return;
    const PriceEntry entry = m_model->entry(row);
    const PriceOutcome outcome = m_table.remove(entry.key);
    if (outcome.status == PriceOutcome::Status::Failed) {
        ui::Messages::error(window(), outcome.message);
        return;
    }
    // A loaded entry may be gone now: no later modify may land elsewhere.
    m_loadedKey = QVariant();
    btn_bc->setText(addCaption);
    QList<PriceEntry> rest = m_model->entries();
    rest.removeAt(row);
    showEntries(rest, row);
    if (outcome.status == PriceOutcome::Status::NotWritten) {
        ui::Messages::info(window(), deleteGoneText);
        return;
    }
    if (confirmWithPanel)
        pnl1->showMessage(deletedText);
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
