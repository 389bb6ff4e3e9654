#include "TForm1.h"

#include "DataLocation.h"
#include "OrderListModel.h"
#include "RowNumberDelegate.h"
#include "data/DatabaseFile.h"
#include "data/Names.h"
#include "settings/TForm2.h"
#include "stats/window/StatsWindow.h"
#include "ui/BoxLook.h"
#include "ui/Fonts.h"
#include "ui/GridSetup.h"
#include "ui/Messages.h"
#include "ui/WindowPlacement.h"
#include "update/ProgramVersion.h"
#include "update/ReplacementScript.h"
#include "update/window/UpdateController.h"
#include "ProgramName.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>

namespace tesvane::app {

namespace {

// The list's designed place in the client area (997 x 565 under the
// status bar): it keeps its left and top, and its distance to the right
// and bottom edges, as the window is resized.
const QRect designedListPlace(8, 48, 963, 489);
constexpr int listRightGap = 997 - (8 + 963);
constexpr int listBottomGap = 565 - (48 + 489);
const QSize smallestList(120, 80);

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, QRect place,
                        const QFont &font)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setFont(font);
    return button;
}

QString listTotalsText(const data::ListTotals &totals)
{
    return QStringLiteral("订单 %1 个　根数 %2　材积 %3　价值 %4")
        .arg(totals.orders)
        .arg(totals.sums.piecesText(), totals.sums.volumeText(), totals.sums.valueText());
}

} // namespace

TForm1::TForm1(QSqlDatabase db, QWidget *parent) : QMainWindow(parent), m_db(std::move(db))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral(TESVANE_FIRST_CAPTION));
    // Resizable, minimise but no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(ui::font(QStringLiteral("Tahoma"), 11));
    buildControls();
    move(407, 170);
    resize(997, 590);
    ui::keepOnScreen(this);
}

void TForm1::buildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    const QFont yahei = ui::yaheiFont();

    edit1 = new QLineEdit(client);
    edit1->setObjectName(QStringLiteral("edit1"));
    edit1->setGeometry(10, 11, 311, 28);
    edit1->setFont(yahei);
    edit1->setText(searchPrompt);
    ui::setTextColour(edit1, Qt::gray);
    edit1->installEventFilter(this);
    connect(edit1, &QLineEdit::textChanged, this, &TForm1::edit1Change);
    // Enter searches; the box keeps its text.
    connect(edit1, &QLineEdit::returnPressed, this, &TForm1::btn_sClick);

    btn_s = makeButton(client, "btn_s", QStringLiteral("搜索"), {333, 8, 60, 33}, yahei);
    btn_qb = makeButton(client, "btn_qb", QStringLiteral("全部"), {399, 8, 60, 33}, yahei);
    btn_sc = makeButton(client, "btn_sc", QStringLiteral("删除"), {465, 8, 60, 33}, font());
    btn_xjc = makeButton(client, "btn_xjc", QStringLiteral("新建锯材订单"), {531, 8, 120, 33}, yahei);
    btn_xym = makeButton(client, "btn_xym", QStringLiteral("新建原木订单"), {657, 8, 120, 33}, yahei);
    btn_dj = makeButton(client, "btn_dj", QStringLiteral("设置"), {783, 8, 60, 33}, yahei);
    btn_tj = makeButton(client, "btn_tj", QStringLiteral("统计"), {849, 8, 60, 33}, yahei);
    // Lies beyond the right edge at the designed size; shows when widened.
    btn_gx = makeButton(client, "btn_gx", QStringLiteral("更新"), {1003, 72, 60, 33}, yahei);
    connect(btn_s, &QPushButton::clicked, this, &TForm1::btn_sClick);
    connect(btn_qb, &QPushButton::clicked, this, &TForm1::btn_qbClick);
    connect(btn_dj, &QPushButton::clicked, this, &TForm1::btn_djClick);
    connect(btn_tj, &QPushButton::clicked, this, &TForm1::btn_tjClick);
    connect(btn_gx, &QPushButton::clicked, this, &TForm1::btn_gxClick);

    btn_bf = makeButton(client, "btn_bf", QStringLiteral("备份"), {915, 8, 60, 33}, yahei);
    pm_bf = new QMenu(btn_bf);
    pm_bf->setObjectName(QStringLiteral("pm_bf"));
    pmnBackupNow = pm_bf->addAction(QStringLiteral("立即备份"));
    pmnBackupNow->setObjectName(QStringLiteral("pmnBackupNow"));
    pmnRestore = pm_bf->addAction(QStringLiteral("恢复…"));
    pmnRestore->setObjectName(QStringLiteral("pmnRestore"));
    btn_bf->setMenu(pm_bf);

    m_model = new OrderListModel(m_db, this);
    // Scrolling reads on; an engine error there ends the list, told as any.
    connect(m_model, &OrderListModel::readFailed, this, &TForm1::showListError,
            Qt::QueuedConnection);
    dbg1 = new QTableView(client);
    dbg1->setObjectName(QStringLiteral("dbg1"));
    dbg1->setGeometry(designedListPlace);
    dbg1->setFont(yahei);
    dbg1->setModel(m_model);
    // Several orders may be chosen at once for deletion.
    ui::setUpDataGrid(dbg1, QAbstractItemView::ExtendedSelection);
    dbg1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    dbg1->setItemDelegate(new RowNumberDelegate(m_model, dbg1));
    // Every double click in the list counts, on a row or on the empty area
    // (an empty list is all empty area): the command itself looks at the rows.
    dbg1->viewport()->installEventFilter(this);
    client->installEventFilter(this);
    // Reached by widening the window: it stays in sight above the list.
    btn_gx->raise();

    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    auto addItem = [this](const char *name, const QString &text, QPushButton *button) {
        QAction *action = pm1->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, button, &QPushButton::click);
    };
    addItem("pmnN2", QStringLiteral("删除"), btn_sc);
    addItem("pmnN1", QStringLiteral("新建原木订单"), btn_xym);
    addItem("pmnN3", QStringLiteral("新建锯材订单"), btn_xjc);
    // Runs no button: the order commands open the comparison.
    pmnCompare = pm1->addAction(QStringLiteral("材积对照"));
    pmnCompare->setObjectName(QStringLiteral("pmnCompare"));
    // Importing a packing list has no button: the item and the shortcut.
    pmnImport = pm1->addAction(QStringLiteral("导入码单…"));
    pmnImport->setObjectName(QStringLiteral("pmnImport"));
    pmnImport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    pmnImport->setShortcutContext(Qt::WindowShortcut);
    addAction(pmnImport);
    ui::setGridPopupMenu(dbg1, pm1);

    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(0, 243, 977, 30);
    ProgressBar1->setVisible(false);

    auto *statusBar1 = new QStatusBar(this);
    statusBar1->setObjectName(QStringLiteral("StatusBar1"));
    statusBar1->setFixedHeight(25);
    statusBar1->setSizeGripEnabled(true);
    statusPanel1 = new QLabel(statusBar1);
    statusPanel1->setObjectName(QStringLiteral("StatusBar1.Panel0"));
    statusPanel1->setFixedWidth(300);
    statusBar1->addWidget(statusPanel1);
    statusPanel2 = new QLabel(statusBar1);
    statusPanel2->setObjectName(QStringLiteral("StatusBar1.Panel1"));
    statusPanel2->setText(databaseLocationText(m_db));
    statusPanel2->setToolTip(statusPanel2->text());
    // A long path is cut off rather than widening the window.
    statusPanel2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar1->addWidget(statusPanel2, 1);
    statusPanel3 = new QLabel(statusBar1);
    statusPanel3->setObjectName(QStringLiteral("StatusBar1.Panel2"));
    statusPanel3->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar1->addWidget(statusPanel3, 1);
    statusPanel4 = new QLabel(statusBar1);
    statusPanel4->setObjectName(QStringLiteral("StatusBar1.Panel3"));
    statusBar1->addPermanentWidget(statusPanel4);
    setStatusBar(statusBar1);

    m_update = new update::UpdateController(this, statusPanel1, ProgressBar1, this);
    update::UpdateSettings updateSettings;
    updateSettings.programFile = QCoreApplication::applicationFilePath();
    m_update->setSettings(updateSettings);
    m_update->setProgramVersion(update::currentProgramVersionNumber());
    // The worker asks only after its whole run ended.
    connect(m_update, &update::UpdateController::restartRequested, this,
            [this](const QString &mainProgramPath) {
                m_mainProgramPath = mainProgramPath;
                upgrade();
            });
    connect(m_update, &update::UpdateController::checkFinished, btn_gx,
            [this] { btn_gx->setEnabled(true); });

    setTabOrder(edit1, btn_s);
    setTabOrder(btn_s, btn_qb);
    setTabOrder(btn_qb, btn_sc);
    setTabOrder(btn_sc, btn_xjc);
    setTabOrder(btn_xjc, btn_xym);
    setTabOrder(btn_xym, btn_dj);
    setTabOrder(btn_dj, btn_tj);
    setTabOrder(btn_tj, btn_bf);
    setTabOrder(btn_bf, btn_gx);
    setTabOrder(btn_gx, dbg1);
}

void TForm1::FormCreate()
{
    const double version = update::currentProgramVersionNumber();
    setWindowTitle(QStringLiteral(TESVANE_PROGRAM_NAME) + update::versionNumberText(version));
    // The check waits for the server: it starts once the window is up.
    m_checkWhenShown = true;
    // The list opens whatever happened before, so the user always sees it.
    showListError(m_model->showStartupList());
    configureListColumns();
    showListTotals();
}

void TForm1::configureListColumns()
{
    struct Column
    {
        QString field;
        QString title;
        int width; // 0: the grid's default
    };
    namespace n = data::names;
    const Column columns[] = {
        {n::orderSerial, QStringLiteral("序号"), 0},
        {n::orderKind, QStringLiteral("订单类型"), 100},
        {n::orderNumber, QStringLiteral("订单编号"), 180},
        {n::customer, QStringLiteral("客户名称"), 100},
        {n::orderDate, QStringLiteral("检尺日期"), 100},
        {n::handler, QStringLiteral("经手人"), 100},
        {n::totalPieces, QStringLiteral("根数"), 80},
        {n::totalVolume, QStringLiteral("材积"), 100},
        {n::totalValue, QStringLiteral("价值"), 100},
    };
    const QSqlRecord record = m_model->record();
    auto *header = dbg1->horizontalHeader();
    // Show the list's columns in the list's order; hide everything else
    // (材种 among them).
    for (int i = 0; i < record.count(); ++i)
        dbg1->setColumnHidden(i, true);
    int visual = 0;
    for (const Column &column : columns) {
        const int logical = record.indexOf(column.field);
        if (logical < 0)
            continue;
        dbg1->setColumnHidden(logical, false);
        m_model->setHeaderData(logical, Qt::Horizontal, column.title);
        if (column.width > 0)
            dbg1->setColumnWidth(logical, column.width);
        header->moveSection(header->visualIndex(logical), visual++);
    }
}

void TForm1::showListError(const QString &error)
{
    if (!error.isEmpty())
        ui::Messages::error(this, error);
}

void TForm1::showListTotals()
{
    data::ListTotals totals;
    const QString error = m_model->listTotals(&totals);
    // The list itself has said what went wrong; the panel just stays empty.
    statusPanel4->setText(error.isEmpty() ? listTotalsText(totals) : QString());
}

void TForm1::btn_sClick()
{
    showListError(m_model->search(edit1->text()));
    configureListColumns();
    showListTotals();
}

void TForm1::btn_qbClick()
{
    showListError(m_model->showAll());
    configureListColumns();
    showListTotals();
}

void TForm1::btn_djClick()
{
    if (m_settingsWindow)
        m_settingsWindow->showModal();
}

void TForm1::btn_tjClick()
{
    if (!m_statsWindow) {
        m_statsWindow = new stats::StatsWindow(m_db, this);
        m_statsWindow->setOrderOpener(
            [this](const QString &number) { emit orderOpenRequested(number); });
    }
    m_statsWindow->showModal();
}

void TForm1::refreshListKeepingRow()
{
    const QModelIndex current = dbg1->currentIndex();
    showListError(m_model->refresh());
    configureListColumns();
    showListTotals();
    // The list reads its rows as they are shown: read as far as the kept row.
    while (current.isValid() && current.row() >= m_model->rowCount() && m_model->canFetchMore())
        m_model->fetchMore();
    if (current.isValid() && current.row() < m_model->rowCount())
        dbg1->setCurrentIndex(m_model->index(current.row(), current.column()));
}

void TForm1::refreshKeepingOrder()
{
    const QModelIndex current = dbg1->currentIndex();
    const QString number = current.isValid()
                               ? m_model->record(current.row()).value(data::names::orderNumber).toString()
                               : QString();
    refreshListKeepingRow();
    if (number.isEmpty())
        return;
    const auto numberAt = [this](int row) {
        return m_model->record(row).value(data::names::orderNumber).toString();
    };
    if (dbg1->currentIndex().isValid() && numberAt(dbg1->currentIndex().row()) == number)
        return;
    // New orders push the kept one down: look a little further.
    const int stop = current.row() + 1000;
    for (int row = 0; row < stop; ++row) {
        while (row >= m_model->rowCount() && m_model->canFetchMore())
            m_model->fetchMore();
        if (row >= m_model->rowCount())
            break;
        if (numberAt(row) == number) {
            dbg1->setCurrentIndex(m_model->index(row, current.column()));
            return;
        }
    }
}

void TForm1::edit1Click()
{
    // Every click empties the box, typed text included.
    edit1->clear();
    ui::setTextColour(edit1, ui::valueColour);
}

void TForm1::edit1Change()
{
    ui::setBackground(edit1, edit1->palette().color(QPalette::Window));
    ui::setTextColour(edit1, ui::valueColour);
}

void TForm1::setUpdateSettings(const update::UpdateSettings &settings)
{
    m_update->setSettings(settings);
}

void TForm1::btn_gxClick()
{
    runUpdateCheck(true);
}

void TForm1::runUpdateCheck(bool askedByUser)
{
    // Until the check has answered, a second click would start a second one.
    if (m_update->checkAndDownload(askedByUser))
        btn_gx->setEnabled(false);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_checkWhenShown) {
        m_checkWhenShown = false;
        // Queued, so the window is painted before anything else happens.
        QMetaObject::invokeMethod(
            this, [this] { runUpdateCheck(false); }, Qt::QueuedConnection);
    }
}

void TForm1::upgrade()
{
    const update::ReplacementPaths paths = update::replacementPaths(
        m_update->settings(), m_mainProgramPath, QCoreApplication::applicationPid());
    const QString error = update::writeAndStartReplacement(QDir::currentPath(), paths);
    if (!error.isEmpty()) {
        ui::Messages::error(this, error);
        return;
    }
    close();
}

void TForm1::checkDatabaseFile()
{
    // Once: the box takes the focus and gives it back, which would ask again.
    if (m_fileLossShown)
        return;
    const QString error = data::checkDatabaseFile(m_db);
    if (error.isEmpty())
        return;
    m_fileLossShown = true;
    ui::Messages::warning(this, error);
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        checkDatabaseFile();
}

void TForm1::fitListToWindow()
{
    const QWidget *client = centralWidget();
    const QSize size(client->width() - designedListPlace.left() - listRightGap,
                     client->height() - designedListPlace.top() - listBottomGap);
    dbg1->setGeometry(QRect(designedListPlace.topLeft(), size.expandedTo(smallestList)));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        fitListToWindow();
    if (watched == edit1 && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        edit1Click();
    }
    if (watched == dbg1->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit dbg1DblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tesvane::app
