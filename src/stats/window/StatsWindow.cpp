#include "StatsWindow.h"

#include "OrderListDialog.h"
#include "StatsChart.h"
#include "StatsTableModel.h"
#include "data/ConnectionRegistry.h"
#include "data/Names.h"
#include "data/Sql.h"
#include "data/StatsReads.h"
#include "report/window/SheetPreview.h"
#include "rules/NumberReading.h"
#include "stats/Statement.h"
#include "stats/StatsExport.h"
#include "ui/FileDialogs.h"
#include "ui/Fonts.h"
#include "ui/GridSetup.h"
#include "ui/Messages.h"
#include "ui/WindowPlacement.h"

#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QSqlError>
#include <QTableView>

namespace tesvane::stats {

namespace {

QComboBox *editableCombo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(120);
    return combo;
}

QDateEdit *dateEdit(QWidget *parent, const char *name, QDate date)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(data::names::dateFormat);
    edit->setCalendarPopup(true);
    return edit;
}

void fillGroupCombo(QComboBox *combo, bool withNone)
{
    if (withNone)
        combo->addItem(QStringLiteral("（无）"), -1);
    for (GroupField field : allGroupFields)
        combo->addItem(title(field), int(field));
}

void setItemsKeepingText(QComboBox *combo, const QStringList &items)
{
    const QString text = combo->currentText();
    combo->clear();
    combo->addItem(QString());
    combo->addItems(items);
    combo->setEditText(text);
}

} // namespace

StatsWindow::StatsWindow(QSqlDatabase source, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StatsWindow"));
    setWindowTitle(QStringLiteral("统计"));
    setFont(ui::yaheiFont());
    // Its own connection, registered, so that a restore closes and reopens
    // it with the others.
    m_sourceName = source.connectionName();
    openDatabase();
    m_model = new StatsTableModel(this);
    buildControls();
    connect(&m_watcher, &QFutureWatcher<StatsOutcome>::finished, this, &StatsWindow::showOutcome);
    // Figures of the database before a restore are not the database's any
    // more.
    connect(&data::ConnectionRegistry::instance(), &data::ConnectionRegistry::reopened, this,
            &StatsWindow::forgetFigures);
    resize(1180, 680);
    ui::keepOnScreen(this);
}

StatsWindow::~StatsWindow()
{
    // The worker copies this window's connection; let it end first.
    m_watcher.waitForFinished();
    m_db = QSqlDatabase();
    data::closeConnection(connectionName);
}

void StatsWindow::forgetFigures()
{
    m_model->setResult(StatsResult{}, m_shown.groups);
    lbl_zt->clear();
}

void StatsWindow::buildControls()
{
    const QDate today = QDate::currentDate();
    dtp_ks = dateEdit(this, "dtp_ks", QDate(today.year(), today.month(), 1));
    dtp_js = dateEdit(this, "dtp_js", QDate(today.year(), today.month(), today.daysInMonth()));
    cbb_lx = new QComboBox(this);
    cbb_lx->setObjectName(QStringLiteral("cbb_lx"));
    cbb_lx->addItem(QStringLiteral("全部"), int(OrderKindFilter::All));
    cbb_lx->addItem(data::names::logOrder, int(OrderKindFilter::Log));
    cbb_lx->addItem(data::names::sawnOrder, int(OrderKindFilter::Sawn));
    cbb_kh = editableCombo(this, "cbb_kh");
    cbb_cz = editableCombo(this, "cbb_cz");
    cbb_jsr = editableCombo(this, "cbb_jsr");
    cbb_fz1 = new QComboBox(this);
    cbb_fz1->setObjectName(QStringLiteral("cbb_fz1"));
    fillGroupCombo(cbb_fz1, false);
    cbb_fz2 = new QComboBox(this);
    cbb_fz2->setObjectName(QStringLiteral("cbb_fz2"));
    fillGroupCombo(cbb_fz2, true);
    btn_cx = new QPushButton(QStringLiteral("查询"), this);
    btn_cx->setObjectName(QStringLiteral("btn_cx"));
    btn_cx->setDefault(true);

    auto *filters = new QGridLayout;
    int column = 0;
    auto add = [&](const QString &label, QWidget *widget, int row) {
        filters->addWidget(new QLabel(label, this), row, column);
        filters->addWidget(widget, row, column + 1);
    };
    add(QStringLiteral("检尺日期"), dtp_ks, 0);
    add(QStringLiteral("客户名称"), cbb_kh, 1);
    column += 2;
    add(QStringLiteral("至"), dtp_js, 0);
    add(QStringLiteral("材种"), cbb_cz, 1);
    column += 2;
    add(QStringLiteral("订单类型"), cbb_lx, 0);
    add(QStringLiteral("经手人"), cbb_jsr, 1);
    column += 2;
    add(QStringLiteral("分组"), cbb_fz1, 0);
    add(QStringLiteral("再按"), cbb_fz2, 1);
    filters->addWidget(btn_cx, 0, column + 2, 2, 1);
    filters->setColumnStretch(column + 3, 1);

    btn_dzd = new QPushButton(QStringLiteral("对账单"), this);
    btn_dzd->setObjectName(QStringLiteral("btn_dzd"));
    btn_xlsx = new QPushButton(QStringLiteral("导出Excel"), this);
    btn_xlsx->setObjectName(QStringLiteral("btn_xlsx"));
    btn_pdf = new QPushButton(QStringLiteral("导出PDF"), this);
    btn_pdf->setObjectName(QStringLiteral("btn_pdf"));
    cbb_tb = new QComboBox(this);
    cbb_tb->setObjectName(QStringLiteral("cbb_tb"));
    cbb_tb->addItem(QStringLiteral("图表：材积"), int(ChartMeasure::Volume));
    cbb_tb->addItem(QStringLiteral("图表：价值"), int(ChartMeasure::Value));
    lbl_zt = new QLabel(this);
    lbl_zt->setObjectName(QStringLiteral("lbl_zt"));
    pgb1 = new QProgressBar(this);
    pgb1->setObjectName(QStringLiteral("pgb1"));
    pgb1->setRange(0, 0); // busy
    pgb1->setMaximumWidth(160);
    pgb1->setVisible(false);
    auto *commands = new QHBoxLayout;
    commands->addWidget(btn_dzd);
    commands->addWidget(btn_xlsx);
    commands->addWidget(btn_pdf);
    commands->addWidget(cbb_tb);
    commands->addStretch(1);
    commands->addWidget(pgb1);
    commands->addWidget(lbl_zt);

    dbg1 = new QTableView(this);
    dbg1->setObjectName(QStringLiteral("dbg1"));
    dbg1->setModel(m_model);
    ui::setUpRowGrid(dbg1, QAbstractItemView::SingleSelection);
    dbg1->setSortingEnabled(true);
    dbg1->horizontalHeader()->setSortIndicatorShown(false);
    cht1 = new QChartView(this);
    cht1->setObjectName(QStringLiteral("cht1"));
    cht1->setRenderHint(QPainter::Antialiasing);
    cht1->chart()->legend()->setVisible(false);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(dbg1);
    splitter->addWidget(cht1);
    splitter->setSizes({620, 520});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(commands);
    layout->addWidget(splitter, 1);

    connect(btn_cx, &QPushButton::clicked, this, &StatsWindow::btn_cxClick);
    connect(btn_dzd, &QPushButton::clicked, this, &StatsWindow::btn_dzdClick);
    connect(btn_xlsx, &QPushButton::clicked, this, &StatsWindow::btn_xlsxClick);
    connect(btn_pdf, &QPushButton::clicked, this, &StatsWindow::btn_pdfClick);
    connect(dbg1, &QTableView::doubleClicked, this, &StatsWindow::dbg1DblClick);
    connect(cbb_tb, &QComboBox::currentIndexChanged, this, &StatsWindow::redrawChart);
    connect(m_model, &QAbstractItemModel::modelReset, this, &StatsWindow::redrawChart);
}

QChart *StatsWindow::chart() const
{
    return cht1->chart();
}

bool StatsWindow::openDatabase()
{
    if (m_db.isOpen())
        return true;
    m_db = QSqlDatabase();
    const QString error = data::openCopy(m_sourceName, connectionName);
    m_db = QSqlDatabase::database(connectionName, false);
    if (error.isEmpty())
        return true;
    m_openError = QStringLiteral("无法打开数据库：") + error;
    return false;
}

int StatsWindow::showModal()
{
    // Without its connection the window could show nothing but failures.
    if (!openDatabase()) {
        ui::Messages::error(parentWidget(), m_openError);
        return QDialog::Rejected;
    }
    fillStoredValues();
    // The figures shown belong to the filters shown: the same filters are
    // run again (orders may have changed meanwhile); after a change, or at
    // the first opening, the table stays empty until 查询.
    if (!m_model->isEmpty() && filterFromControls() == m_shown) {
        btn_cxClick();
    } else {
        m_model->clear();
        lbl_zt->setText(queryPrompt);
    }
    return exec();
}

void StatsWindow::fillStoredValues()
{
    using Column = data::StatsReads::HeaderText;
    const data::StatsReads reads(m_db);
    QStringList customers;
    QStringList species;
    QStringList handlers;
    QString error = m_db.isOpen() ? QString() : m_openError;
    if (error.isEmpty())
        error = reads.storedTexts(Column::Customer, &customers);
    if (error.isEmpty())
        error = reads.storedTexts(Column::Species, &species);
    if (error.isEmpty())
        error = reads.storedTexts(Column::Handler, &handlers);
    if (!error.isEmpty()) {
        lbl_zt->setText(QStringLiteral("无法读取数据库：") + error);
        return;
    }
    setItemsKeepingText(cbb_kh, customers);
    setItemsKeepingText(cbb_cz, species);
    setItemsKeepingText(cbb_jsr, handlers);
}

StatsFilter StatsWindow::filterFromControls() const
{
    StatsFilter filter;
    filter.from = dtp_ks->date();
    filter.to = dtp_js->date();
    filter.kind = OrderKindFilter(cbb_lx->currentData().toInt());
    // Typed names are matched exactly; blanks typed around them do not count.
    filter.customer = rules::trimBlanks(cbb_kh->currentText());
    filter.species = rules::trimBlanks(cbb_cz->currentText());
    filter.handler = rules::trimBlanks(cbb_jsr->currentText());
    const auto first = GroupField(cbb_fz1->currentData().toInt());
    filter.groups = {first};
    const int second = cbb_fz2->currentData().toInt();
    if (second >= 0 && GroupField(second) != first)
        filter.groups << GroupField(second);
    return filter;
}

void StatsWindow::btn_cxClick()
{
    if (m_watcher.isRunning())
        return;
    const StatsFilter filter = filterFromControls();
    if (filter.from > filter.to) {
        ui::Messages::info(this, QStringLiteral("开始日期不能晚于结束日期。"));
        return;
    }
    m_running = filter;
    btn_cx->setEnabled(false);
    pgb1->setVisible(true);
    lbl_zt->setText(QStringLiteral("正在查询…"));
    m_watcher.setFuture(startStatistics(connectionName, filter));
}

void StatsWindow::showOutcome()
{
    const StatsOutcome outcome = m_watcher.result();
    btn_cx->setEnabled(true);
    pgb1->setVisible(false);
    if (!outcome.error.isEmpty()) {
        lbl_zt->setText(QStringLiteral("查询失败"));
        ui::Messages::error(this, outcome.error);
    } else {
        m_shown = m_running;
        m_model->setResult(outcome.result, m_shown.groups, outcome.subtotals);
        dbg1->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
        lbl_zt->setText(QStringLiteral("共 %1 组").arg(outcome.result.rows.size()));
    }
    emit queryFinished();
}

void StatsWindow::redrawChart()
{
    fillChart(cht1->chart(), m_model->result(), m_model->groups(),
              ChartMeasure(cbb_tb->currentData().toInt()), m_shown.from, m_shown.to);
}

void StatsWindow::dbg1DblClick(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The total row lists every order the figures cover.
    OrderListDialog orders(m_db, m_shown, m_model->groupValues(index.row()), m_openOrder, this);
    if (!orders.reload())
        return;
    orders.exec();
    // What was changed in the editor shows in the figures too.
    btn_cxClick();
}

QString StatsWindow::statementCustomer() const
{
    const QString typed = rules::trimBlanks(cbb_kh->currentText());
    if (!typed.isEmpty())
        return typed;
    const int column = int(m_shown.groups.indexOf(GroupField::Customer));
    const QModelIndex current = dbg1->currentIndex();
    if (column < 0 || !current.isValid() || m_model->isTotalRow(current.row()))
        return {};
    return m_model->groupValues(current.row()).value(column);
}

void StatsWindow::btn_dzdClick()
{
    const QString customer = statementCustomer();
    if (customer.isEmpty()) {
        ui::Messages::info(this, QStringLiteral("请先在“客户名称”中选择客户，或选中按客户分组的一行。"));
        return;
    }
    Statement statement;
    QString error;
    if (!loadStatement(m_db, customer, dtp_ks->date(), dtp_js->date(), &statement, &error)) {
        ui::Messages::error(this, error);
        return;
    }
    if (statement.orders.isEmpty()) {
        ui::Messages::info(this, QStringLiteral("客户“%1”在 %2 没有订单。")
                                     .arg(customer, statement.periodText()));
        return;
    }
    const QDateTime preparedAt = QDateTime::currentDateTime();
    report::showReportPreview(
        this, statementTemplate(), QStringLiteral("对账单 ") + customer,
        [&statement, preparedAt](QPrinter *printer) { printStatement(printer, statement, preparedAt); },
        QStringLiteral("将对账单导出为 PDF 文件"), [&statement, preparedAt](QWidget *parent) {
            const QString path = ui::askSaveFileName(
                parent, QStringLiteral("导出PDF"),
                QStringLiteral("对账单-%1.pdf").arg(statement.customer),
                QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf"));
            QString writeError;
            if (!path.isEmpty() && !writeStatementPdf(statement, path, &writeError, preparedAt))
                ui::Messages::warning(parent, writeError);
        });
}

QString StatsWindow::conditionsText() const
{
    QStringList parts;
    parts << QStringLiteral("检尺日期：%1 至 %2")
                 .arg(m_shown.from.toString(data::names::dateFormat),
                      m_shown.to.toString(data::names::dateFormat));
    if (m_shown.kind != OrderKindFilter::All)
        parts << (m_shown.kind == OrderKindFilter::Log ? data::names::logOrder : data::names::sawnOrder);
    if (!m_shown.customer.isEmpty())
        parts << QStringLiteral("客户名称：") + m_shown.customer;
    if (!m_shown.species.isEmpty())
        parts << QStringLiteral("材种：") + m_shown.species;
    if (!m_shown.handler.isEmpty())
        parts << QStringLiteral("经手人：") + m_shown.handler;
    return parts.join(QStringLiteral("    "));
}

bool StatsWindow::hasFiguresToExport()
{
    if (!m_model->isEmpty())
        return true;
    ui::Messages::info(this, queryPrompt);
    return false;
}

void StatsWindow::btn_xlsxClick()
{
    if (!hasFiguresToExport())
        return;
    const QString path = ui::askSaveFileName(this, QStringLiteral("导出Excel"),
                                             QStringLiteral("统计.xlsx"),
                                             QStringLiteral("Excel 文件 (*.xlsx)"),
                                             QStringLiteral("xlsx"));
    QString error;
    if (!path.isEmpty() && !writeStatsXlsx(m_model->table(), conditionsText(), path, &error))
        ui::Messages::warning(this, error);
}

void StatsWindow::btn_pdfClick()
{
    if (!hasFiguresToExport())
        return;
    const QString path = ui::askSaveFileName(this, QStringLiteral("导出PDF"),
                                             QStringLiteral("统计.pdf"),
                                             QStringLiteral("PDF 文件 (*.pdf)"),
                                             QStringLiteral("pdf"));
    QString error;
    if (!path.isEmpty() && !writeStatsPdf(m_model->table(), conditionsText(), path, &error))
        ui::Messages::warning(this, error);
}

} // namespace tesvane::stats
