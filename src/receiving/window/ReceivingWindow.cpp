#include "ReceivingWindow.h"

#include "BundleDetail.h"
#include "compare/SheetWords.h"
#include "data/CheckTable.h"
#include "receiving/ReceivingSheet.h"
#include "receiving/ReceivingText.h"
#include "receiving/StoredReceiving.h"
#include "report/window/SheetButtons.h"
#include "report/window/SheetLanguageBox.h"
#include "report/window/SheetPreview.h"
#include "rules/NumberReading.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tesvane::receiving {

namespace {

const QString toleranceKey = QStringLiteral("receiving/tolerancePercent");
const QColor flaggedColour(255, 220, 220);

QString pdfName(const ReceivingCheck &check)
{
    return check.packingOrder + QStringLiteral("-到货核对.pdf");
}

} // namespace

ReceivingWindow::ReceivingWindow(ReceivingCheck check, QSettings *settings, QWidget *parent)
    : QDialog(parent), m_check(std::move(check)), m_settings(settings)
{
    setObjectName(QStringLiteral("frmReceivingCheck"));
    setWindowTitle(QStringLiteral("到货核对"));
    resize(1100, 640);
    auto *layout = new QVBoxLayout(this);

    const QString scale = m_check.declared.scale
                              ? compare::scaleTitleText(m_check.declared.scale->info())
                              : m_check.declared.scaleName;
    lblOrder = new QLabel(this);
    lblOrder->setObjectName(QStringLiteral("lblOrder"));
    lblOrder->setTextFormat(Qt::PlainText);
    lblOrder->setText(QStringLiteral("来货码单：%1    客户名称：%2    日期：%3\n核对订单：%4    来货检尺法：%5（%6）")
                          .arg(m_check.packingOrder, m_check.customer, m_check.date,
                               m_check.tallies.isEmpty() ? QStringLiteral("（无）")
                                                         : m_check.tallies.join(QStringLiteral(", ")),
                               scale.isEmpty() ? QStringLiteral("未注明") : scale,
                               compare::unitWords(m_check.unit())));
    layout->addWidget(lblOrder);

    m_bundles = new QStandardItemModel(this);
    grdBundles = new QTableView(this);
    grdBundles->setObjectName(QStringLiteral("grdBundles"));
    grdBundles->setModel(m_bundles);
    grdBundles->verticalHeader()->hide();
    grdBundles->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBundles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBundles->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdBundles, 1);
    connect(grdBundles, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { showBundle(index.row()); });

    auto *form = new QFormLayout;
    spnTolerance = new QDoubleSpinBox(this);
    spnTolerance->setObjectName(QStringLiteral("spnTolerance"));
    spnTolerance->setRange(0, 100);
    spnTolerance->setDecimals(2);
    spnTolerance->setSingleStep(0.1);
    spnTolerance->setSuffix(QStringLiteral(" %"));
    spnTolerance->setValue(m_settings ? m_settings->value(toleranceKey, defaultTolerancePercent).toDouble()
                                      : defaultTolerancePercent);
    form->addRow(QStringLiteral("允差："), spnTolerance);
    edtPrice = new QLineEdit(this);
    edtPrice->setObjectName(QStringLiteral("edtPrice"));
    edtPrice->setPlaceholderText(QStringLiteral("每%1").arg(priceUnitWords(m_check.unit())));
    form->addRow(QStringLiteral("合同单价："), edtPrice);
    lblClaim = new QLabel(this);
    lblClaim->setObjectName(QStringLiteral("lblClaim"));
    form->addRow(QStringLiteral("差额价值："), lblClaim);
    layout->addLayout(form);
    lblNotes = new QLabel(this);
    lblNotes->setObjectName(QStringLiteral("lblNotes"));
    lblNotes->setTextFormat(Qt::PlainText);
    lblNotes->setWordWrap(true);
    layout->addWidget(lblNotes);

    const report::SheetButtons buttons = report::addSheetButtons(this, layout);
    cmbLanguage = buttons.language;
    btnPreview = buttons.preview;
    btnPdf = buttons.pdf;
    btnClose = buttons.close;

    connect(spnTolerance, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (m_settings)
            m_settings->setValue(toleranceKey, value);
        fillBundles();
    });
    connect(edtPrice, &QLineEdit::textChanged, this, &ReceivingWindow::updateClaim);
    connect(btnPreview, &QPushButton::clicked, this, &ReceivingWindow::btnPreviewClick);
    connect(btnPdf, &QPushButton::clicked, this, &ReceivingWindow::btnPdfClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    fillBundles();
    updateClaim();
}

SheetOptions ReceivingWindow::sheetOptions() const
{
    SheetOptions options;
    options.tolerancePercent = spnTolerance->value();
    options.language = report::chosenSheetLanguage(cmbLanguage);
    const auto price = rules::readNumber(edtPrice->text());
    if (price && *price >= 0)
        options.price = *price;
    return options;
}

void ReceivingWindow::fillBundles()
{
    SheetOptions shown;
    shown.tolerancePercent = spnTolerance->value();
    const QList<ReceivingColumn> columns = receivingColumns(m_check);
    m_bundles->clear();
    QStringList headings;
    for (const ReceivingColumn &column : columns)
        headings << column.heading;
    m_bundles->setHorizontalHeaderLabels(headings);
    auto addRow = [&](const BundleCheck &bundle, bool total) {
        QList<QStandardItem *> items;
        const bool flagged = !total && bundle.flagged(shown.tolerancePercent);
        for (const ReceivingColumn &column : columns) {
            auto *item = new QStandardItem(total && column.field == QLatin1String("bundle")
                                               ? QStringLiteral("合计")
                                               : receivingCellText(m_check, shown, bundle, column.field));
            const bool text = column.field == QLatin1String("bundle") || column.field == QLatin1String("mark");
            item->setTextAlignment((text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            if (flagged)
                item->setBackground(flaggedColour);
            if (total) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            items << item;
        }
        m_bundles->appendRow(items);
    };
    for (const BundleCheck &bundle : std::as_const(m_check.bundles))
        addRow(bundle, false);
    addRow(m_check.total, true);
    grdBundles->resizeColumnsToContents();
    lblNotes->setText(receivingNotes(m_check, shown).join(QLatin1Char('\n')));
}

void ReceivingWindow::updateClaim()
{
    if (edtPrice->text().trimmed().isEmpty()) {
        lblClaim->setText(QString());
        return;
    }
    const auto price = rules::readNumber(edtPrice->text());
    if (!price || *price < 0) {
        lblClaim->setText(QStringLiteral("请输入合同单价（不小于 0 的数）。"));
        return;
    }
    const auto claim = m_check.claim(*price);
    if (!claim) {
        lblClaim->setText(QStringLiteral("有材积无法计算，不能估算差额价值。"));
        return;
    }
    lblClaim->setText(QStringLiteral("%1（%2）")
                          .arg(moneyText(claim), *claim < 0 ? QStringLiteral("短少，可索赔")
                                                           : QStringLiteral("不短少")));
}

void ReceivingWindow::showBundle(int row)
{
    if (row < 0 || row >= m_check.bundles.size())
        return;
    BundleDetail detail(m_check, m_check.bundles.at(row), this);
    detail.exec();
}

void ReceivingWindow::btnPreviewClick()
{
    const QDateTime preparedAt = QDateTime::currentDateTime();
    const SheetOptions options = sheetOptions();
    const ReceivingCheck &shown = m_check;
    report::showReportPreview(
        this, receivingTemplate(shown, options), QStringLiteral("到货核对单 ") + shown.packingOrder,
        [&shown, options, preparedAt](QPrinter *printer) {
            printReceiving(printer, shown, options, preparedAt);
        },
        QStringLiteral("将到货核对单导出为 PDF 文件"),
        [this, options](QWidget *dialog) { exportPdf(dialog, options); });
}

bool ReceivingWindow::exportPdf(QWidget *parent, const SheetOptions &options)
{
    return report::exportPdfAsked(parent, pdfName(m_check),
                                  [this, &options](const QString &path, QString *error) {
                                      return writeReceivingPdf(m_check, options, path, error);
                                  });
}

void ReceivingWindow::btnPdfClick()
{
    if (exportPdf(this, sheetOptions()))
        ui::Messages::info(this, QStringLiteral("导出成功!"));
}

void showReceivingCheck(QWidget *parent, const QSqlDatabase &db, const QString &orderNumber,
                        QSettings *settings)
{
    QString packingOrder;
    QString error = packingOrderFor(db, orderNumber, &packingOrder);
    if (!error.isEmpty()) {
        ui::Messages::warning(parent, error);
        return;
    }
    if (packingOrder.isEmpty()) {
        ui::Messages::info(parent, QStringLiteral("订单“%1”既不是导入的来货码单，也没有核对来货码单"
                                                  "（可用“核对来货码单…”指定）。")
                                       .arg(orderNumber));
        return;
    }
    LoadFailure failure = LoadFailure::None;
    auto check = loadReceivingCheck(db, packingOrder, std::nullopt, &failure, &error);
    if (!check) {
        ui::Messages::warning(parent, error);
        return;
    }
    ReceivingWindow window(std::move(*check), settings, parent);
    window.exec();
}

void chooseCheckedList(QWidget *parent, const QSqlDatabase &db, const QString &tallyOrder)
{
    const data::CheckTable checks(db);
    QStringList imported;
    QString current;
    QString error = checks.importedOrders(&imported);
    if (error.isEmpty())
        error = checks.checkedBy(tallyOrder, &current);
    if (!error.isEmpty()) {
        ui::Messages::warning(parent, error);
        return;
    }
    imported.removeAll(tallyOrder);
    if (imported.isEmpty()) {
        ui::Messages::info(parent, QStringLiteral("还没有导入的来货码单。"));
        return;
    }
    const QString none = QStringLiteral("（不核对来货码单）");
    QStringList choices{none};
    choices << imported;
    bool ok = false;
    const qsizetype currentIndex = current.isEmpty() ? 0 : choices.indexOf(current);
    const QString chosen = QInputDialog::getItem(
        parent, QStringLiteral("核对来货码单"),
        QStringLiteral("订单“%1”核对哪一份导入的来货码单：").arg(tallyOrder), choices,
        int(std::max<qsizetype>(currentIndex, 0)), false, &ok);
    if (!ok)
        return;
    data::CheckTable writer(db);
    error = chosen == none ? writer.clearChecked(tallyOrder) : writer.setChecked(tallyOrder, chosen);
    if (!error.isEmpty())
        ui::Messages::warning(parent, error);
}

} // namespace tesvane::receiving
