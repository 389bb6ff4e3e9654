#include "ScaleCompareWindow.h"

#include "compare/CompareText.h"
#include "compare/ComparisonSheet.h"
#include "compare/StoredComparison.h"
#include "report/window/SheetButtons.h"
#include "report/window/SheetLanguageBox.h"
#include "report/window/SheetPreview.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tesvane::compare {

using rules::scales::Scale;
using rules::scales::VolumeUnit;

namespace {

const QColor refusedBackground(255, 228, 225);

QStandardItem *item(const QString &text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *cell = new QStandardItem(text);
    cell->setEditable(false);
    cell->setTextAlignment(alignment);
    return cell;
}

QTableView *makeGrid(QWidget *parent, const char *name, QStandardItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(22);
    return grid;
}

} // namespace

ScaleCompareWindow::ScaleCompareWindow(ScaleComparison base, QSettings *settings, QWidget *parent)
    : QDialog(parent), m_comparison(std::move(base)), m_choices(settings)
{
    setObjectName(QStringLiteral("frmScaleCompare"));
    setWindowTitle(QStringLiteral("材积对照"));
    resize(1000, 720);
    auto *layout = new QVBoxLayout(this);

    auto *order = new QLabel(QStringLiteral("订单编号：%1      客户名称：%2      检尺日期：%3")
                                 .arg(m_comparison.orderNumber, m_comparison.customer,
                                      m_comparison.date),
                             this);
    order->setObjectName(QStringLiteral("lblOrder"));
    order->setTextFormat(Qt::PlainText);
    layout->addWidget(order);

    auto *scales = new QGroupBox(QStringLiteral("尺规"), this);
    scales->setObjectName(QStringLiteral("grpScales"));
    auto *scaleGrid = new QGridLayout(scales);
    // The scales ticked last time, and always the supplier's own scale of
    // an imported order: its board feet or m³ are what the list declares.
    QStringList ticked = m_choices.tickedScales();
    const Scale *supplier = rules::scales::findSupplierScale(m_comparison.supplierScale);
    if (supplier && supplier->info().name != QLatin1String("gb") && !ticked.contains(supplier->info().name))
        ticked << supplier->info().name;
    int place = 0;
    for (const Scale *scale : rules::scales::allScales()) {
        // The national rule is the stored column every scale is set against.
        if (scale->info().name == QLatin1String("gb"))
            continue;
        auto *box = new QCheckBox(scale->info().title, scales);
        box->setObjectName(QStringLiteral("chk_") + scale->info().name);
        box->setProperty("scale", scale->info().name);
        box->setChecked(ticked.contains(scale->info().name));
        connect(box, &QCheckBox::toggled, this, &ScaleCompareWindow::recompare);
        connect(box, &QCheckBox::toggled, this, &ScaleCompareWindow::rememberTicked);
        scaleGrid->addWidget(box, place / 5, place % 5);
        m_scaleBoxes.append(box);
        ++place;
    }
    layout->addWidget(scales);

    m_lines = new QStandardItemModel(this);
    grdLines = makeGrid(this, "grdLines", m_lines);
    layout->addWidget(grdLines, 3);
    m_totals = new QStandardItemModel(this);
    grdTotals = makeGrid(this, "grdTotals", m_totals);
    layout->addWidget(grdTotals);

    lblNotes = new QLabel(this);
    lblNotes->setObjectName(QStringLiteral("lblNotes"));
    lblNotes->setWordWrap(true);
    lblNotes->setTextFormat(Qt::PlainText);
    layout->addWidget(lblNotes);

    auto *priceRow = new QHBoxLayout;
    priceRow->addWidget(new QLabel(QStringLiteral("合同单价"), this));
    edtPrice = new QLineEdit(this);
    edtPrice->setObjectName(QStringLiteral("edtPrice"));
    auto *validator = new QDoubleValidator(0, 1e9, 4, edtPrice);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    edtPrice->setValidator(validator);
    edtPrice->setMaximumWidth(120);
    priceRow->addWidget(edtPrice);
    cmbPriceScale = new QComboBox(this);
    cmbPriceScale->setObjectName(QStringLiteral("cmbPriceScale"));
    cmbPriceScale->setMinimumWidth(220);
    priceRow->addWidget(cmbPriceScale);
    lblGbPrice = new QLabel(this);
    lblGbPrice->setObjectName(QStringLiteral("lblGbPrice"));
    priceRow->addWidget(lblGbPrice, 1);
    layout->addLayout(priceRow);
    connect(edtPrice, &QLineEdit::textChanged, this, &ScaleCompareWindow::updateGbPrice);
    connect(cmbPriceScale, &QComboBox::currentIndexChanged, this,
            &ScaleCompareWindow::updateGbPrice);
    // Only a choice: recompare() fills the list with the signals blocked.
    connect(cmbPriceScale, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_programChoosing)
            m_choices.rememberPriceBasis(cmbPriceScale->currentData().toString());
    });

    const report::SheetButtons buttons = report::addSheetButtons(this, layout);
    cmbLanguage = buttons.language;
    btnPreview = buttons.preview;
    btnPdf = buttons.pdf;
    btnClose = buttons.close;
    connect(btnPreview, &QPushButton::clicked, this, &ScaleCompareWindow::btnPreviewClick);
    connect(btnPdf, &QPushButton::clicked, this, &ScaleCompareWindow::btnPdfClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    recompare();
}

QCheckBox *ScaleCompareWindow::scaleBox(const QString &name) const
{
    for (QCheckBox *box : m_scaleBoxes) {
        if (box->property("scale").toString() == name)
            return box;
    }
    return nullptr;
}

bool ScaleCompareWindow::chooseScale(const QString &name)
{
    QCheckBox *box = scaleBox(name);
    if (!box)
        return false;
    const QScopedValueRollback choosing(m_programChoosing, true);
    box->setChecked(true); // compares again, which lists it as a price basis
    const int basis = cmbPriceScale->findData(name);
    if (basis >= 0)
        cmbPriceScale->setCurrentIndex(basis);
    return true;
}

void ScaleCompareWindow::rememberTicked()
{
    if (m_programChoosing)
        return;
    QStringList ticked;
    for (const Scale *scale : tickedScales())
        ticked << scale->info().name;
    m_choices.rememberTicked(ticked);
}

QList<const Scale *> ScaleCompareWindow::tickedScales() const
{
    QList<const Scale *> scales;
    for (QCheckBox *box : m_scaleBoxes) {
        const Scale *scale = rules::scales::findScale(box->property("scale").toString());
        if (box->isChecked() && scale)
            scales.append(scale);
    }
    return scales;
}

void ScaleCompareWindow::recompare()
{
    ScaleComparison next = compareLines(m_comparison.lines, tickedScales(), m_comparison.supplierScale,
                                        m_comparison.declaredUnit);
    next.orderNumber = m_comparison.orderNumber;
    next.customer = m_comparison.customer;
    next.date = m_comparison.date;
    next.company = m_comparison.company;
    m_comparison = std::move(next);

    fillLines();
    fillTotals();
    const QStringList notes = comparisonNotes(m_comparison);
    lblNotes->setText(notes.join(QLatin1Char('\n')));
    // Every note shows whole, however the layout shares the height out.
    lblNotes->setMinimumHeight(lblNotes->fontMetrics().lineSpacing() * int(notes.size() + 1));

    // The price basis: as chosen; else as chosen last time; else the
    // supplier's scale of an imported order.
    QString chosen = cmbPriceScale->currentData().toString();
    if (chosen.isEmpty())
        chosen = m_choices.priceBasis();
    if (chosen.isEmpty()) {
        if (const Scale *supplier = rules::scales::findSupplierScale(m_comparison.supplierScale))
            chosen = supplier->info().name;
    }
    {
        const QSignalBlocker blocker(cmbPriceScale);
        cmbPriceScale->clear();
        for (const CompareColumn &column : std::as_const(m_comparison.columns)) {
            if (column.source != ColumnSource::StoredGb)
                cmbPriceScale->addItem(column.title + QStringLiteral("，") + priceUnitText(column),
                                       column.name);
        }
        const int again = cmbPriceScale->findData(chosen);
        cmbPriceScale->setCurrentIndex(again >= 0 ? again : 0);
    }
    updateGbPrice();
}

void ScaleCompareWindow::fillLines()
{
    m_lines->clear();
    QStringList headings{QStringLiteral("长（m）"), QStringLiteral("径（cm）"), QStringLiteral("根")};
    // The supplier's sizes where they differ from the check sizes: in a
    // column, since the comparison is read on paper as well.
    QStringList givenSizes;
    bool anyGiven = false;
    for (const CompareLine &line : std::as_const(m_comparison.lines)) {
        givenSizes << givenSizeText(line);
        anyGiven = anyGiven || !givenSizes.last().isEmpty();
    }
    if (anyGiven)
        headings << QStringLiteral("来货尺寸");
    m_firstComparedColumn = int(headings.size());
    for (const CompareColumn &column : std::as_const(m_comparison.columns))
        headings << QStringLiteral("%1（%2）")
                        .arg(column.title, column.source == ColumnSource::StoredGb
                                               ? QStringLiteral("m³")
                                               : unitText(column.unit));
    m_lines->setHorizontalHeaderLabels(headings);
    for (qsizetype row = 0; row < m_comparison.lines.size(); ++row) {
        const CompareLine &line = m_comparison.lines.at(row);
        QList<QStandardItem *> cells{item(storedNumberText(line.length)),
                                     item(storedNumberText(line.diameter)),
                                     item(storedNumberText(line.pieces))};
        if (anyGiven)
            cells << item(givenSizes.at(row), Qt::AlignLeft | Qt::AlignVCenter);
        for (const CompareColumn &column : std::as_const(m_comparison.columns)) {
            const CompareCell &cell = column.cells.at(row);
            if (cell.measured) {
                cells << item(cell.text());
            } else if (column.source == ColumnSource::StoredGb) {
                cells << item(QString());
            } else {
                QStandardItem *mark = item(refusedMark, Qt::AlignCenter);
                mark->setToolTip(cell.reason);
                mark->setBackground(refusedBackground);
                cells << mark;
            }
        }
        m_lines->appendRow(cells);
    }
    grdLines->resizeColumnsToContents();
}

void ScaleCompareWindow::fillTotals()
{
    m_totals->clear();
    m_totals->setHorizontalHeaderLabels({QStringLiteral("尺规"), QStringLiteral("单位"),
                                         QStringLiteral("合计"), QStringLiteral("未计入行数"),
                                         QStringLiteral("同批国标材积"),
                                         QStringLiteral("国标÷尺规"), QStringLiteral("涨方")});
    for (const CompareColumn &column : std::as_const(m_comparison.columns)) {
        const bool stored = column.source == ColumnSource::StoredGb;
        const auto ratio = column.gbRatio();
        m_totals->appendRow({
            item(column.title, Qt::AlignLeft | Qt::AlignVCenter),
            item(stored ? QStringLiteral("m³") : unitText(column.unit),
                 Qt::AlignLeft | Qt::AlignVCenter),
            item(column.totalText()),
            item(QString::number(column.refusedLines)),
            item(column.gbOfMeasured.fixedText(4)),
            // No ratio across units: board feet are not m³.
            item(ratio ? QString::number(*ratio, 'f', 4) : refusedMark, ratio ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter),
            item(gainText(column.gain())),
        });
    }
    grdTotals->resizeColumnsToContents();
    // A row per column, all in sight, a horizontal scroll bar included.
    grdTotals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdTotals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grdTotals->setFixedHeight(grdTotals->horizontalHeader()->sizeHint().height()
                              + grdTotals->verticalHeader()->defaultSectionSize()
                                    * m_totals->rowCount()
                              + grdTotals->horizontalScrollBar()->sizeHint().height()
                              + 2 * grdTotals->frameWidth() + 6);
}

void ScaleCompareWindow::updateGbPrice()
{
    const QString name = cmbPriceScale->currentData().toString();
    const CompareColumn *column = nullptr;
    for (const CompareColumn &each : std::as_const(m_comparison.columns)) {
        if (each.source != ColumnSource::StoredGb && each.name == name)
            column = &each;
    }
    bool ok = false;
    const double price = edtPrice->text().trimmed().toDouble(&ok);
    // The sheet prints the price and its conversion as the window shows them.
    m_comparison.contractPrice.reset();
    if (column && ok)
        m_comparison.contractPrice = ScaleComparison::ContractPrice{price, name};
    if (!column || !ok) {
        lblGbPrice->setText(QStringLiteral("输入合同单价，折合为每国标立方米的单价。"));
        return;
    }
    const auto gbPrice = column->gbPriceFor(price);
    lblGbPrice->setText(gbPrice ? QStringLiteral("折合国标单价：%1 每 m³")
                                      .arg(QString::number(*gbPrice, 'f', 2))
                                : QStringLiteral("该尺规没有可计的材积，无法折算。"));
}

void ScaleCompareWindow::btnPreviewClick()
{
    const QDateTime preparedAt = QDateTime::currentDateTime();
    const ScaleComparison &shown = m_comparison;
    const report::SheetLanguage language = report::chosenSheetLanguage(cmbLanguage);
    report::ReportTemplate sheetTemplate;
    {
        const report::SheetTranslation translation(language);
        sheetTemplate = comparisonTemplate(shown, language);
    }
    report::showReportPreview(
        this, sheetTemplate, QStringLiteral("材积对照表 ") + shown.orderNumber,
        [&shown, preparedAt, language](QPrinter *printer) {
            printComparison(printer, shown, preparedAt, language);
        },
        QStringLiteral("将材积对照表导出为 PDF 文件"),
        [this, language](QWidget *dialog) { exportPdf(dialog, language); });
}

bool ScaleCompareWindow::exportPdf(QWidget *parent, report::SheetLanguage language)
{
    return report::exportPdfAsked(parent, m_comparison.orderNumber + QStringLiteral("-材积对照.pdf"),
                                  [this, language](const QString &path, QString *error) {
                                      return writeComparisonPdf(m_comparison, path, error,
                                                                QDateTime::currentDateTime(), language);
                                  });
}

void ScaleCompareWindow::btnPdfClick()
{
    if (exportPdf(this, report::chosenSheetLanguage(cmbLanguage)))
        ui::Messages::info(this, QStringLiteral("导出成功!"));
}

void showScaleComparison(QWidget *parent, const QSqlDatabase &db, const QString &orderNumber,
                         QSettings *settings, const QString &chosenScale)
{
    LoadFailure failure = LoadFailure::None;
    QString error;
    auto comparison = loadComparison(db, orderNumber, {}, &failure, &error);
    if (!comparison) {
        ui::Messages::warning(parent, error);
        return;
    }
    ScaleCompareWindow window(std::move(*comparison), settings, parent);
    if (!chosenScale.isEmpty())
        window.chooseScale(chosenScale);
    window.exec();
}

} // namespace tesvane::compare
