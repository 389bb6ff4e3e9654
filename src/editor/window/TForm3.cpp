#include "TForm3.h"

#include "editor/LineColumns.h"
#include "LineFooter.h"
#include "editor/LineSetModel.h"
#include "data/ColumnTitles.h"
#include "ui/BoxLook.h"
#include "ui/EntryFilter.h"
#include "ui/Fonts.h"
#include "ui/GridSetup.h"
#include "ui/InfoPanel.h"
#include "ui/Messages.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QCompleter>
#include <QStringListModel>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace tesvane::editor {

namespace {

const QString newModeHint =
    QStringLiteral("请按顺序填写入对应数值后点击计算，数据保存后方可打印。");
const QString reviewModeHint = QStringLiteral("请点击详单表格后修改");
const QColor disabledGrey(220, 220, 220);

void placeLabel(QWidget *parent, const QString &text, int left, int top, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    label->move(left, top);
    label->adjustSize();
}

QLineEdit *makeEdit(QWidget *parent, const char *name, QRect place, bool centred)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(place);
    if (centred)
        edit->setAlignment(Qt::AlignCenter);
    return edit;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    // Enter belongs to the entry chain, never to a default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

TForm3::TForm3(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), m_db(std::move(db))
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(743, 572);
    ui::keepOnScreen(this);
    setFont(ui::yaheiFont());
    buildHeader();
    buildLineRow();
    buildGrid();
    buildHiddenButtons();
    buildCompleters();
    m_editing = std::make_unique<OrderEditing>(m_db, *m_lines);
}

void TForm3::buildHeader()
{
    placeLabel(this, QStringLiteral("材    种"), 22, 15);
    edt_cz = makeEdit(this, "edt_cz", {84, 12, 105, 28}, false);
    placeLabel(this, QStringLiteral("经手人"), 22, 55);
    edt_jsr = makeEdit(this, "edt_jsr", {84, 52, 105, 28}, true);
    placeLabel(this, QStringLiteral("客户名称"), 206, 15);
    edt_kh = makeEdit(this, "edt_kh", {282, 12, 201, 28}, true);
    placeLabel(this, QStringLiteral("订单编号"), 206, 55);
    edt_jcdd = makeEdit(this, "edt_jcdd", {282, 52, 201, 28}, true);
    edt_jcdd->setEnabled(false);
    ui::setBackground(edt_jcdd, disabledGrey);
    placeLabel(this, QStringLiteral("订单日期"), 500, 15);
    dtm1 = new QDateEdit(QDate::currentDate(), this);
    dtm1->setObjectName(QStringLiteral("dtm1"));
    dtm1->setGeometry(576, 12, 121, 28);
    dtm1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtm1->setCalendarPopup(true);
    lbl6 = new QLabel(QStringLiteral("跳       径"), this);
    lbl6->setObjectName(QStringLiteral("lbl6"));
    lbl6->move(500, 55);
    lbl6->adjustSize();
    edt_tj = makeEdit(this, "edt_tj", {576, 49, 121, 28}, true);

    // A changed header box loses the red mark of a failed required check.
    for (QLineEdit *box : {edt_cz, edt_kh, edt_jsr})
        connect(box, &QLineEdit::textChanged, this, [this, box] { headerBoxChanged(box); });
}

void TForm3::buildLineRow()
{
    grp1 = new QGroupBox(QStringLiteral("请按提示填写相应数值"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setGeometry(8, 104, 713, 76);

    struct Design
    {
        QLineEdit **box;
        const char *name;
        int left;
        QString text;
        LineBox kind;
    };
    const Design designs[] = {
        {&edt_c, "edt_c", 12, prompts::length, LineBox::Length},
        {&edt_k, "edt_k", 107, prompts::width, LineBox::Width},
        {&edt_g, "edt_g", 202, prompts::height, LineBox::Height},
        {&edt_gs, "edt_gs", 297, prompts::count, LineBox::Count},
        {&edt_y, "edt_y", 391, prompts::designPrice, LineBox::Price},
    };
    m_entry = new ui::EntryFilter(this);
    for (const Design &d : designs) {
        QLineEdit *box = makeEdit(grp1, d.name, {d.left, 31, 80, 28}, true);
        ui::showPrompt(box, d.text);
        m_entry->watch(box, {.allowed = allowedCharacters(d.kind),
                             .enter = [this, kind = d.kind] { lineBoxEnter(kind); },
                             .beforeKey =
                                 [this, kind = d.kind](ui::KeyVerdict verdict) {
                                     lineBoxKeyPress(kind, verdict);
                                 },
                             .clearOnClick = true,
                             .escape = ui::EscapeKey::Typed});
        connect(box, &QLineEdit::textChanged, this, [this, box] { lineBoxChanged(box); });
        *d.box = box;
    }

    btn_js = makeButton(grp1, "btn_js", QStringLiteral("计算"), {486, 28, 60, 33});
    btn_bc = makeButton(grp1, "btn_bc", QStringLiteral("保存"), {561, 28, 60, 33});
    btn_bc->setEnabled(false);
    btn_dy = makeButton(grp1, "btn_dy", QStringLiteral("打印"), {636, 28, 60, 33});
    connect(btn_js, &QPushButton::clicked, this, &TForm3::btn_jsClick);
    connect(btn_bc, &QPushButton::clicked, this, &TForm3::btn_bcClick);
    connect(btn_dy, &QPushButton::clicked, this, &TForm3::btn_dyClick);

    setTabOrder(edt_cz, edt_kh);
    setTabOrder(edt_kh, dtm1);
    setTabOrder(dtm1, edt_jsr);
    setTabOrder(edt_jsr, edt_tj);
    setTabOrder(edt_tj, edt_c);
    setTabOrder(edt_c, edt_k);
    setTabOrder(edt_k, edt_g);
    setTabOrder(edt_g, edt_gs);
    setTabOrder(edt_gs, edt_y);
    setTabOrder(edt_y, btn_js);
    setTabOrder(btn_js, btn_bc);
    setTabOrder(btn_bc, btn_dy);
}

void TForm3::buildGrid()
{
    dbg1 = new QTableView(this);
    dbg1->setObjectName(QStringLiteral("dbg1"));
    dbg1->setGeometry(8, 184, 713, 329);
    ui::setUpDataGrid(dbg1, QAbstractItemView::SingleSelection, QColor(235, 235, 235));
    // The row indicator numbers the lines: it widens with their count
    // (1000 lines and more) instead of cutting the numbers.
    dbg1->verticalHeader()->setMinimumWidth(14);
    dbg1->verticalHeader()->setMaximumWidth(QWIDGETSIZE_MAX);
    connect(dbg1, &QTableView::clicked, this, &TForm3::dbg1CellClick);
    setTabOrder(btn_dy, dbg1);

    m_lines = new LineSetModel(this);
    m_lines->setDiameterTitle(data::columnTitles::diameter);
    setLineModel(m_lines);
    for (int column = 0; column < LineColumnCount; ++column)
        dbg1->setColumnWidth(column, LineSetModel::columnWidth(column));
    m_footer = new LineFooter(
        dbg1, [this](int column) { return m_lines->footerText(column); }, this);
    m_footer->setObjectName(QStringLiteral("dbg1Footer"));
    // The footer row sits right under the grid.
    m_footer->setGeometry(8, 184 + 329, 713, 24);
    connect(m_lines, &LineSetModel::sumsChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_lines, &LineSetModel::readFailed, this,
            [this](const QString &error) { ui::Messages::error(this, error); });

    // The grid's own deletion key takes the same path as the popup item.
    auto *gridDelete = new QAction(dbg1);
    gridDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    gridDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    dbg1->addAction(gridDelete);
    connect(gridDelete, &QAction::triggered, this, &TForm3::N1Click);

    pmn1 = new QMenu(this);
    pmn1->setObjectName(QStringLiteral("pmn1"));
    auto addItem = [this](const char *name, const QString &text) {
        QAction *action = pmn1->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    N1 = addItem("N1", QStringLiteral("删除"));
    N2 = addItem("N2", QStringLiteral("导出XLS"));
    N3 = addItem("N3", QStringLiteral("打印表格"));
    N4 = addItem("N4", QStringLiteral("导出PDF"));
    N5 = addItem("N5", QStringLiteral("材积对照"));
    connect(N1, &QAction::triggered, this, &TForm3::N1Click);
    connect(N2, &QAction::triggered, this, &TForm3::N2Click);
    connect(N3, &QAction::triggered, this, &TForm3::N3Click);
    connect(N4, &QAction::triggered, this, &TForm3::N4Click);
    connect(N5, &QAction::triggered, this, &TForm3::N5Click);
    ui::setGridPopupMenu(dbg1, pmn1);

    pnl1 = new ui::InfoPanel(QStringLiteral("pnl1"), QStringLiteral("tmr1"), 500, this);
    pnl1->setGeometry(262, 264, 218, 41);
    tmr1 = pnl1->timer();
}

void TForm3::buildHiddenButtons()
{
    // Controls of the design without a visible place. Their handlers are the
    // header rewrite and the price lookup; other handlers call those
    // directly, never through a click.
    btn_xg = makeButton(this, "btn_xg", QStringLiteral("修改"), {0, 0, 60, 33});
    btn_xg->hide();
    connect(btn_xg, &QPushButton::clicked, this, &TForm3::btn_xgClick);
    btn1 = makeButton(this, "btn1", QStringLiteral("Button1"), {760, 144, 75, 25});
    btn1->setFocusPolicy(Qt::NoFocus);
    connect(btn1, &QPushButton::clicked, this, &TForm3::btn1Click);
}

QStringListModel *TForm3::offerStoredNames(QLineEdit *box)
{
    // One customer typed three ways splits the statistics: offer the stored
    // spellings, matched anywhere and regardless of case, in the list's
    // most-recent-first order.
    auto *names = new QStringListModel(box);
    auto *completer = new QCompleter(names, box);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setModelSorting(QCompleter::UnsortedModel);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    box->setCompleter(completer);
    return names;
}

void TForm3::buildCompleters()
{
    m_customerNames = offerStoredNames(edt_kh);
    m_handlerNames = offerStoredNames(edt_jsr);
    m_speciesNames = offerStoredNames(edt_cz);
}

void TForm3::setLineModel(QAbstractItemModel *model)
{
    m_lineModel = model;
    dbg1->setModel(model);
}

// ---- mode setups ----

void TForm3::setupNewLogOrder(const QString &orderNumber, const QDateTime &now)
{
    applyMode(EditorMode::NewLog);
    fillHeader(nullptr);
    dtm1->setDate(now.date());
    edt_jcdd->setText(orderNumber);
    m_editing->startNewOrder(EditorMode::NewLog, orderNumber);
}

void TForm3::setupNewSawnOrder(const QString &orderNumber, const QDateTime &now)
{
    applyMode(EditorMode::NewSawn);
    fillHeader(nullptr);
    dtm1->setDate(now.date());
    edt_jcdd->setText(orderNumber);
    m_editing->startNewOrder(EditorMode::NewSawn, orderNumber);
}

QString TForm3::setupImportedLogOrder(const HeaderBoxes &header, const QList<TallyLine> &lines,
                                      OrderWriter::FirstSaveWrite firstSaveWrite)
{
    applyMode(EditorMode::NewLog);
    fillHeader(&header);
    dtm1->setDate(header.date);
    edt_jcdd->setText(header.number);
    const QString error =
        m_editing->startImportedOrder(header.number, lines, std::move(firstSaveWrite));
    // The lines wait to be saved as if they had been computed one by one.
    btn_bc->setEnabled(error.isEmpty() && !lines.isEmpty());
    return error;
}

void TForm3::setupReviewLogOrder(const HeaderBoxes &header)
{
    applyMode(EditorMode::ReviewLog);
    fillHeader(&header);
    dtm1->setDate(header.date);
    edt_jcdd->setText(header.number);
    showStep(m_editing->openOrder(EditorMode::ReviewLog, header.number, edt_cz->text()));
}

void TForm3::setupReviewSawnOrder(const HeaderBoxes &header)
{
    applyMode(EditorMode::ReviewSawn);
    fillHeader(&header);
    dtm1->setDate(header.date);
    edt_jcdd->setText(header.number);
    showStep(m_editing->openOrder(EditorMode::ReviewSawn, header.number, edt_cz->text()));
}

void TForm3::fillHeader(const HeaderBoxes *header)
{
    edt_cz->setText(header ? header->species : QString());
    edt_jsr->setText(header ? header->handler : QString());
    edt_kh->setText(header ? header->customer : QString());
}

void TForm3::setPrompts(EditorMode mode)
{
    // A reviewed sawn order's line edits keep whatever they show.
    if (mode == EditorMode::ReviewSawn)
        return;
    // A new log order leaves the hidden height box's text alone, but greys it.
    if (mode == EditorMode::NewLog)
        ui::setTextColour(edt_g, ui::promptColour);
    else
        ui::showPrompt(edt_g, prompts::height);
    showLinePrompts(isLogMode(mode) ? prompts::diameter : prompts::width);
}

void TForm3::showLinePrompts(const QString &widthPrompt)
{
    ui::showPrompt(edt_c, prompts::length);
    ui::showPrompt(edt_k, widthPrompt);
    ui::showPrompt(edt_y, prompts::price);
    ui::showPrompt(edt_gs, prompts::count);
}

void TForm3::applyMode(EditorMode mode)
{
    const bool log = isLogMode(mode);
    const bool fresh = isNewMode(mode);
    setWindowTitle(modeCaption(mode));
    setPrompts(mode);
    edt_g->setVisible(!log);
    const bool stepShown = mode == EditorMode::NewLog;
    edt_tj->setVisible(stepShown);
    lbl6->setVisible(stepShown);
    if (stepShown)
        edt_tj->setText(QStringLiteral("2"));
    edt_gs->move(log ? 200 : 296, edt_gs->y());
    edt_y->move(log ? 296 : 392, edt_y->y());
    if (fresh) {
        btn_bc->setGeometry(564, btn_bc->y(), 60, btn_bc->height());
        btn_bc->setText(QStringLiteral("保存"));
    } else {
        btn_bc->setGeometry(510, btn_bc->y(), 120, btn_bc->height());
        btn_bc->setText(QStringLiteral("修改订单"));
    }
    btn_js->setVisible(fresh);
    // Only stored log lines have a log volume to compare.
    N5->setVisible(mode == EditorMode::ReviewLog);
    grp1->setTitle(fresh ? newModeHint : reviewModeHint);
    dbg1->setColumnHidden(ColHeight, log);
    m_lineModel->setHeaderData(ColDiameter, Qt::Horizontal, data::columnTitles::sizeTitle(!log));
}

// ---- show ----

void TForm3::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm3::FormShow()
{
    // Settings changed since the last use take effect now; on a failed read
    // the previous title and flag stay.
    QString error = m_editing->readSettings();
    StoredNames names;
    const QString namesError = m_editing->readStoredNames(&names);
    if (error.isEmpty())
        error = namesError;
    m_customerNames->setStringList(names.customers);
    m_handlerNames->setStringList(names.handlers);
    m_speciesNames->setStringList(names.species);
    if (!error.isEmpty())
        ui::Messages::error(this, error);
}

void TForm3::showInfo(const QString &text)
{
    pnl1->showMessage(text);
}

// ---- entry ----

QLineEdit *TForm3::lineBox(LineBox box) const
{
    switch (box) {
    case LineBox::Length:
        return edt_c;
    case LineBox::Width:
        return edt_k;
    case LineBox::Height:
        return edt_g;
    case LineBox::Count:
        return edt_gs;
    case LineBox::Price:
        return edt_y;
    }
    return nullptr;
}

void TForm3::lineBoxKeyPress(LineBox box, ui::KeyVerdict verdict)
{
    // The lookup runs before the key reaches the box, so it sees the text
    // as it was before this key.
    if (smartPriceMode() && looksUpPrice(box, verdict))
        btn1Click();
}

void TForm3::lineBoxEnter(LineBox box)
{
    const EnterMove move = nextOnEnter(box, mode());
    switch (move.kind) {
    case EnterMove::Focus:
        ui::focusAndSelect(lineBox(move.target));
        break;
    case EnterMove::Compute:
        btn_js->click();
        break;
    case EnterMove::ChangeOrder:
        // Runs even while the button is disabled.
        btn_bcClick();
        break;
    }
}

void TForm3::lineBoxChanged(QLineEdit *box)
{
    ui::setTextColour(box, ui::valueColour);
    ui::setBackground(box, ui::plainBackground);
}

void TForm3::headerBoxChanged(QLineEdit *box)
{
    ui::setBackground(box, ui::plainBackground);
}

void TForm3::btn1Click()
{
    const LookupResult result =
        m_editing->lookUpPrice({edt_c->text(), edt_k->text(), edt_g->text()});
    if (!result.error.isEmpty()) {
        ui::Messages::error(this, result.error);
        return;
    }
    if (!result.ran)
        return;
    edt_y->setText(result.priceText);
    lineBoxChanged(edt_y);
}

void TForm3::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close the editor; only its close box does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm3::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(event);
}

// The handlers of the tally-line work (compute, save or change, the header
// rewrite, loading and deleting a line, closing) are in TForm3Lines.cpp.

} // namespace tesvane::editor
